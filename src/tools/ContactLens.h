#pragma once
// The tool of the contact-lens step: it carries lens sprites. After its
// drop-in the lens is handed over to the eye (re-parented so it stays when
// the tool leaves); the lens sprites on the tool fade away on request.
#include <vector>

#include "tools/DragDrop.h"

namespace mk {

class SpriteRenderer;

class ContactLens : public DragDrop {
 public:
  Ref<SpriteRenderer> lenFront;  // drawn in front of the eye
  Ref<SpriteRenderer> lenBack;   // drawn behind
  std::vector<Ref<SpriteRenderer>> lenMain;  // stay on the tool

  float DisplayToolFall(bool skip) override;
  float DisplayToolFlyAway(bool skip) override;
  // Fades every lens sprite out over 1 s and deactivates it.
  void HideLens();

  static void Describe(Fields<ContactLens>& f);

 private:
  void HandOver();
  bool warnedLens_ = false;
};

}  // namespace mk
