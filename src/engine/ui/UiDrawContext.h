#pragma once
// What a graphic gets while its canvas builds draw commands: where its
// local space lands on the screen, the opacity of its groups and its mask.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawCommand.h"

namespace mk {

struct UiDrawContext {
  std::vector<UiDrawCommand>* out = nullptr;
  glm::mat4 toScreen{1.f};  // the graphic's local space to screen pixels
  float groupAlpha = 1.f;   // product of the enclosing opacity groups
  bool hasClip = false;     // inside a rectangular mask
  Rect clip;                // the mask in screen pixels
  float canvasScale = 1.f;  // screen pixels per canvas unit (text renders at this resolution)

  // Adds `proto` drawn over `local` (a rectangle in the graphic's space)
  // with texture coordinates `uvRect` (u0, v0, u1, v1; v0 is the top edge),
  // cut to the mask. Nothing is added when the quad is masked out entirely.
  void AddQuad(const UiDrawCommand& proto, const Rect& local, glm::vec4 uvRect) const;
};

}  // namespace mk
