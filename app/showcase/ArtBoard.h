#pragma once
// The art board: every character look, treatment layer and close-up on a
// few pages, for artists to look at (in a window, or one page per headless
// screenshot at a chosen time).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"

namespace mk {

class Text;

namespace showcase {

// Shows the children of its object one at a time, each for secondsPerPage of
// game time, in a loop; page k is on screen from k * secondsPerPage on. The
// caption, when set, shows the page's object name.
class ArtBoard : public Component {
 public:
  float secondsPerPage = 1.f;
  Ref<Text> caption;
  static void Describe(Fields<ArtBoard>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(int page);
  float elapsed_ = 0;
  int shown_ = -1;
};

// Poses the skeleton on its object when it starts: attachments set by
// "slot=attachment" ("slot=" shows nothing in the slot), and optionally one
// frame of an animation held still (animation at animationTime seconds).
class SlotPreview : public Component {
 public:
  std::vector<std::string> attachments;
  std::string animation;
  float animationTime = 0;
  static void Describe(Fields<SlotPreview>& f);

 protected:
  void Start() override;
};

void RegisterArtBoardTypes();

}  // namespace showcase
}  // namespace mk
