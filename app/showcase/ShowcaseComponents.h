#pragma once
// Small behaviours of the showcase scene, which exercises every engine piece
// in one screen (and in one headless screenshot).
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/input/PointerEvents.h"

namespace mk {

class LineRenderer;
class PageCurlBook;
class ScratchLayer;

namespace showcase {

// A sprite the player can drag around.
class DragSprite : public Component, public IPointerHandler {
 public:
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  static void Describe(Fields<DragSprite>& f);

 private:
  glm::vec3 grabOffset_{0.f};
};

// A line that follows the pointer while it is held; a new press starts a new line.
// Presses the UI takes are left to the UI.
class PointerTrail : public Component {
 public:
  int maxPoints = 256;
  static void Describe(Fields<PointerTrail>& f);

 protected:
  void Update() override;
};

// A looping move, scale and fade sequence on its own object.
class LoopingSequence : public Component {
 public:
  glm::vec3 offset{1.5f, 0.f, 0.f};
  float duration = 1.2f;
  static void Describe(Fields<LoopingSequence>& f);

 protected:
  void Start() override;
  void OnDestroy() override;
};

// In headless runs, plays the player's part so a screenshot shows every
// element in use: rubs the mask along a zigzag.
class HeadlessScript : public Component {
 public:
  Ref<ScratchLayer> mask;
  Ref<PageCurlBook> book;  // peeled half way and held
  float rubSeconds = 1.2f;
  bool always = false;  // also in windowed runs (for trying it out)
  static void Describe(Fields<HeadlessScript>& f);

 protected:
  void Update() override;

 private:
  float elapsed_ = 0;
  bool peeling_ = false;
};

// Layers looping animations on the tracks above 0 (blink, smile) of the
// skeleton on the same object.
class SkeletonTracks : public Component {
 public:
  std::vector<std::string> animations;
  static void Describe(Fields<SkeletonTracks>& f);

 protected:
  void Start() override;
};

void RegisterShowcaseTypes();

}  // namespace showcase
}  // namespace mk
