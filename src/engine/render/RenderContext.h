#pragma once
// What a drawable gets while the renderer draws it: the renderer's draw API
// and the view of the main camera.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/CameraView.h"

namespace mk {

class Camera;
class Renderer;

struct RenderContext {
  Renderer& renderer;
  // The camera of the world pass; null in screen passes and when the scene has none.
  const Camera* camera = nullptr;
  // The world pass's view (a default view when there is no camera).
  CameraView view;
  glm::vec2 screenSize{0.f};

  glm::vec2 WorldToScreen(glm::vec3 world) const {
    glm::vec3 s = view.WorldToScreen(world);
    return {s.x, s.y};
  }
  float pixelsPerUnit() const { return view.pixelsPerUnit(); }
};

}  // namespace mk
