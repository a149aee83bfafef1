#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/render/Screen.h"

namespace mk {

namespace {
// Live cameras in activation order; cameras leave it in OnDisable, which
// also runs when their scene goes, so nothing stale survives an engine.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::OnEnable() { LiveCameras().push_back(this); }

void Camera::OnDisable() { std::erase(LiveCameras(), this); }

Camera* Camera::main() {
  auto& cams = LiveCameras();
  for (Camera* c : cams)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

CameraView Camera::View() const {
  CameraView v;
  v.eye = transform().position();
  v.rotationDegrees = transform().rotation();
  // A zero or negative size would divide by zero; keep the view finite.
  v.orthographicSize = std::max(orthographicSize, 1e-4f);
  v.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return v;
}

void Camera::Describe(Fields<Camera>& f) {
  f.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace mk
