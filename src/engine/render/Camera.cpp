#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/render/Screen.h"

namespace mk {

namespace {
// An engine's live cameras in activation order; a camera leaves in OnDisable,
// and a handle of one that went without it reads as null and is skipped.
struct LiveCameras : EngineModule {
  std::vector<Ref<Camera>> list;
};
}  // namespace

void Camera::OnEnable() {
  if (Engine* e = gameObject().scene().engine()) e->Module<LiveCameras>().list.emplace_back(this);
}

void Camera::OnDisable() {
  if (Engine* e = gameObject().scene().engine())
    if (LiveCameras* live = e->FindModule<LiveCameras>())
      std::erase_if(live->list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

Camera* Camera::main() {
  Engine* e = Engine::Current();
  return e ? main(*e) : nullptr;
}

Camera* Camera::main(Engine& engine) {
  const LiveCameras* live = engine.FindModule<LiveCameras>();
  if (!live) return nullptr;
  Camera* first = nullptr;
  for (const Ref<Camera>& r : live->list) {
    Camera* c = r.Get();
    if (!c) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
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
