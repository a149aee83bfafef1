#include "tools/DrawCondition.h"

#include "core/EventDispatcher.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "tools/CheckData.h"
#include "tools/ToolSounds.h"

namespace mk {

// The draw area as content writes it: [x, y, width, height] in screen pixels.
template <>
struct FieldCodec<Rect> {
  static void Load(const Json& v, Rect& out, LoadContext& ctx) {
    float r[4] = {0, 0, 0, 0};
    LoadVec<4>(v, r, ctx);
    out = Rect{r[0], r[1], r[2], r[3]};
  }
  static void Copy(const Rect& a, Rect& b, const CloneMap&) { b = a; }
};

template <>
struct EnumNames<RuntimePlatform> {
  static std::vector<std::pair<std::string_view, RuntimePlatform>> Get() {
    return {{"LinuxPlayer", RuntimePlatform::LinuxPlayer},
            {"Android", RuntimePlatform::Android},
            {"IPhonePlayer", RuntimePlatform::IPhonePlayer}};
  }
};

void DrawCondition::Describe(Fields<DrawCondition>& f) {
  f.Field("lineTemplate", &DrawCondition::lineTemplate)
      .Field("currentLine", &DrawCondition::currentLine)
      .Field("virtualKeyPosition", &DrawCondition::virtualKeyPosition)
      .Field("fingerPositions", &DrawCondition::fingerPositions)
      .Field("platform", &DrawCondition::platform)
      .Field("lineRenderer", &DrawCondition::lineRenderer)
      .Field("drawArea", &DrawCondition::drawArea)
      .Field("DefaultZ", &DrawCondition::DefaultZ)
      .Field("isDrawing", &DrawCondition::isDrawing)
      .Field("touchHint", &DrawCondition::touchHint)
      .Field("touchWall", &DrawCondition::touchWall);
}

namespace {
Rect WholeScreen() { return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

void DrawCondition::Start() {
  platform = Platform::Current();
  drawArea = screenArea_ = WholeScreen();
}

void DrawCondition::Update() {
  // One pointer stands for the first touch and the primary mouse button alike.
  if (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0)) virtualKeyPosition = Input::mousePosition();
  // A window can be resized: the whole screen keeps counting, unless someone set another area.
  if (drawArea == screenArea_ && WholeScreen() != screenArea_) drawArea = screenArea_ = WholeScreen();
  if (!drawArea.Contains(glm::vec2(virtualKeyPosition))) return;
  // A press on a button of the HUD is the HUD's, not a stroke.
  const bool onUi = Input::IsPressOnUi();
  if (Input::GetMouseButtonDown(0) && !onUi) {
    CreateLine();
    isDrawing = true;
  }
  if (Input::GetMouseButton(0) && isDrawing) {
    UpdateLine();
    CheckTouch();
  }
  if (Input::GetMouseButtonUp(0) && isDrawing) {
    DetectShape();
    isDrawing = false;
  }
}

glm::vec3 DrawCondition::FingerWorld(float depth) const {
  Camera* cam = Camera::main();
  if (!cam) return glm::vec3(0.f);
  return cam->ScreenToWorldPoint(glm::vec3(virtualKeyPosition.x, virtualKeyPosition.y, depth));
}

void DrawCondition::CreateLine() {
  if (GameObject* old = currentLine.Get()) gameObject().scene().Destroy(old);
  currentLine.Reset();
  lineRenderer.Reset();
  fingerPositions.clear();
  // The probe flags belong to one stroke.
  touchHint = false;
  touchWall = false;
  const glm::vec2 finger(virtualKeyPosition);
  fingerPositions.push_back(finger);
  fingerPositions.push_back(finger);
  if (!Camera::main() && !warnedCamera_) {
    warnedCamera_ = true;
    log::Warn("[DrawCondition] " + gameObject().Path() + ": no main camera to place strokes");
  }
  GameObject* original = lineTemplate.Get();
  if (!original) {
    if (!warnedTemplate_) {
      warnedTemplate_ = true;
      log::Warn("[DrawCondition] " + gameObject().Path() + " has no lineTemplate; strokes are not drawn");
    }
    return;
  }
  // Under this component, so a stroke never outlives the step that drew it.
  GameObject* line = Prefabs::Instantiate(*original, &transform());
  if (!line) return;
  line->transform().SetPosition(glm::vec3(0.f));
  line->transform().SetRotation(0.f);
  currentLine = Ref<GameObject>(line);
  LineRenderer* renderer = line->GetComponent<LineRenderer>();
  if (!renderer) {
    if (!warnedRenderer_) {
      warnedRenderer_ = true;
      log::Warn("[DrawCondition] " + gameObject().Path() + ": lineTemplate " + original->name() +
                " has no LineRenderer at its root; strokes are not drawn");
    }
    return;
  }
  lineRenderer = Ref<LineRenderer>(renderer);
  const glm::vec3 p = FingerWorld(DefaultZ);
  renderer->SetPositionCount(2);
  renderer->SetPosition(0, p);
  renderer->SetPosition(1, p);
}

void DrawCondition::UpdateLine() {
  fingerPositions.push_back(glm::vec2(virtualKeyPosition));
  LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  ToolSounds::PlayBattle("tieng_ve", false);
  // A point every frame while held, also when the finger rests.
  const int n = line->positionCount();
  line->SetPositionCount(n + 1);
  line->SetPosition(n, FingerWorld(DefaultZ));
}

void DrawCondition::CheckTouch() {
  if (!Camera::main()) return;
  Physics2D::OverlapPointNonAlloc(glm::vec2(FingerWorld(0.f)), probe_);
  // Every area under the finger counts, so a wall is seen even where a hint overlaps it.
  for (Collider2D* c : probe_) {
    if (c->gameObject().CompareTag("Wall")) touchWall = true;
    else if (c->gameObject().CompareTag("Hint")) touchHint = true;
  }
}

void DrawCondition::DetectShape() {
  if (!currentLine) {
    touchHint = false;
    touchWall = false;
    fingerPositions.clear();
    return;
  }
  // Handlers run during the post, while the stroke still exists.
  EventDispatcher::Instance()->PostEvent(EventID::CheckDraw, CheckData{lineRenderer, touchHint, touchWall});
  touchHint = false;
  touchWall = false;
  if (GameObject* line = currentLine.Get()) gameObject().scene().Destroy(line);
  currentLine.Reset();
  lineRenderer.Reset();
  fingerPositions.clear();
}

}  // namespace mk
