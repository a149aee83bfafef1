#pragma once
// The maths of an orthographic 2D camera: world units (y up) to screen
// pixels (origin bottom-left) and back. One value per frame, shared by the
// camera's conversions and the renderer, so both agree to the last bit.
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mk {

struct CameraView {
  glm::vec3 eye{0.f, 0.f, -10.f};  // camera position in the world
  float rotationDegrees = 0.f;     // camera rotation about z, counter-clockwise
  float orthographicSize = 5.f;    // half the visible height in world units
  glm::vec2 screenSize{540.f, 960.f};

  float pixelsPerUnit() const { return screenSize.y / (2.f * orthographicSize); }

  // z of the result is the distance in front of the camera (world z - eye z).
  glm::vec3 WorldToScreen(glm::vec3 world) const {
    const float r = -rotationDegrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    const glm::vec2 d(world.x - eye.x, world.y - eye.y);
    const float ppu = pixelsPerUnit();
    return {screenSize.x * 0.5f + (c * d.x - s * d.y) * ppu, screenSize.y * 0.5f + (s * d.x + c * d.y) * ppu,
            world.z - eye.z};
  }
  // `screen.z` is the distance in front of the camera, as in mainstream engines.
  glm::vec3 ScreenToWorld(glm::vec3 screen) const {
    const float r = rotationDegrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    const float upp = 1.f / pixelsPerUnit();
    const glm::vec2 d((screen.x - screenSize.x * 0.5f) * upp, (screen.y - screenSize.y * 0.5f) * upp);
    return {eye.x + c * d.x - s * d.y, eye.y + s * d.x + c * d.y, eye.z + screen.z};
  }

  static constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
};

}  // namespace mk
