#pragma once
// The orthographic 2D camera: its transform gives position and rotation,
// orthographicSize is half the visible height in world units, and the
// aspect follows the screen. Screen coordinates are pixels, origin bottom-left.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/render/CameraView.h"

namespace mk {

class Engine;

class Camera : public Component {
 public:
  float orthographicSize = 5.f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};

  // The first live camera tagged "MainCamera", else the first live camera
  // (in the order they became active), else null: of the current engine, or of `engine`.
  static Camera* main();
  static Camera* main(Engine& engine);

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // The view as it stands now (transform, size, screen); cheap, not cached.
  CameraView View() const;
  // `screen.z` / the result's z: distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return View().ScreenToWorld(screen); }
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return View().WorldToScreen(world); }

  static void Describe(Fields<Camera>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace mk
