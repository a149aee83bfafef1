#pragma once
// The game's side of the page-curl book of a CURL step, on the book's object:
// it plays the peeling sound while the page moves under the finger and posts
// CurlSuccess half a second after a forward turn has finished.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"

namespace mk {

class PageCurlBook;

class PageCurlStep : public Component {
 public:
  float successDelay = 0.5f;  // seconds (real time) from the finished turn to CurlSuccess

  static void Describe(Fields<PageCurlStep>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Ref<PageCurlBook> book_;
  int listener_ = 0;
};

}  // namespace mk
