/*
 * Keeps the interface fitted to the screen and gives static access to state held per engine, with
 * neutral results when no engine is there. Awake publishes the instance; Start remembers the
 * scaler's settings and launches two routines, one for the first measurement and one for the
 * orientation. That first measurement opens the gate for LateUpdate, which from then on compares
 * the rectangle and the pixel size each frame. On a change it updates the stored rectangle, the
 * orientation and the camera fit, in that order, and then tells the listeners.
 */
#include "ui/panels/UIManager.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/RuntimePlatform.h"
#include "ui/panels/UIAnimation.h"
#include "ui/panels/detail/UIManagerState.h"

namespace mk {

using detail::PanelState;

namespace {

// Screens and popups share this one vector and it is emptied on each call, so entries added to it
// do not last.
std::vector<Ref<UIAnimation>>& NoList() {
  // Without an engine there is nothing to register; an empty list stands in.
  static std::vector<Ref<UIAnimation>> empty;
  empty.clear();
  return empty;
}

bool Same(glm::vec2 a, glm::vec2 b) {
  // Compares the squared distance, which spares a square root: points closer than 0.00001 units
  // count as equal. A NaN coordinate makes the result false, so it reads as a change.
  glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y < 1e-10f;
}

}  // namespace

const char* OrientationName(UIManager::Orientation orientation) {
  switch (orientation) {
    case UIManager::Orientation::Landscape: return "Landscape";
    case UIManager::Orientation::Portrait: return "Portrait";
    case UIManager::Orientation::Unknown: return "Unknown";
  }
  // Reached by a number cast to the enum that matches none of its values.
  return "Unknown";
}

void UIManager::Describe(Fields<UIManager>& f) {
  f.Field("uiContainer", &UIManager::uiContainer)
      .Field("bundleVersion", &UIManager::bundleVersion)
      .Field("versionBuildTexts", &UIManager::versionBuildTexts)
      .Field("appIdDROI", &UIManager::appIdDROI)
      .Field("appIdIOS", &UIManager::appIdIOS)
      .Field("email", &UIManager::email)
      .Field("emailCC", &UIManager::emailCC)
      .Field("androidList", &UIManager::androidList)
      .Field("iOSList", &UIManager::iOSList)
      .Field("scaleRatioTransform", &UIManager::scaleRatioTransform)
      .Field("androidStoreHost", &UIManager::androidStoreHost)
      .Field("iosStoreHost", &UIManager::iosStoreHost);
}

UIManager* UIManager::instance() {
  detail::UIManagerState* s = PanelState();
  return s ? s->instance.Get() : nullptr;
}

CanvasScaler* UIManager::canvasScaler() {
  detail::UIManagerState* s = PanelState();
  return s ? s->canvasScaler.Get() : nullptr;
}

Camera* UIManager::mainCamera() {
  detail::UIManagerState* s = PanelState();
  if (!s) return nullptr;
  // The camera may come up after this component; take it once it is there.
  if (!s->mainCamera) s->mainCamera = Camera::main();
  return s->mainCamera.Get();
}

UIAnimation* UIManager::CurScreen() {
  detail::UIManagerState* s = PanelState();
  return s ? s->curScreen.Get() : nullptr;
}

void UIManager::SetCurScreen(UIAnimation* screen) {
  if (detail::UIManagerState* s = PanelState(); s && s->curScreen.Get() != screen) s->curScreen = screen;
}

UIAnimation* UIManager::CurPopup() {
  detail::UIManagerState* s = PanelState();
  return s ? s->curPopup.Get() : nullptr;
}

void UIManager::SetCurPopup(UIAnimation* popup) {
  if (detail::UIManagerState* s = PanelState(); s && s->curPopup.Get() != popup) s->curPopup = popup;
}

std::vector<Ref<UIAnimation>>& UIManager::listScreen() {
  detail::UIManagerState* s = PanelState();
  return s ? s->listScreen : NoList();
}

std::vector<Ref<UIAnimation>>& UIManager::listPopup() {
  detail::UIManagerState* s = PanelState();
  return s ? s->listPopup : NoList();
}

RectTransform* UIManager::UIContainer() {
  UIManager* inst = instance();
  if (!inst) return nullptr;
  // The fallback is stored in the member, so the component lookup is not repeated once it has
  // found a rectangle.
  if (!inst->uiContainer) inst->uiContainer = inst->gameObject().GetComponent<RectTransform>();
  return inst->uiContainer.Get();
}

void UIManager::SetUIContainer(RectTransform* container) {
  if (UIManager* inst = instance()) inst->uiContainer = container;
}

RoutineHandle UIManager::DoStartRoutine(Routine routine, const Object& owner) {
  UIManager* inst = instance();
  if (!inst) return {};
  return inst->StartRoutine(std::move(routine), owner);
}

void UIManager::DoStopRoutine(RoutineHandle routine) {
  if (UIManager* inst = instance()) inst->StopRoutine(routine);
}

void UIManager::ResetAllUIAnimaion(std::function<void()> actionOnDone) {
  // Copies: a hide may register nothing new, but the lists must not move under the walk.
  std::vector<Ref<UIAnimation>> popups = listPopup(), screens = listScreen();
  for (auto& p : popups)
    if (p) p->Hide({});
  for (auto& p : screens)
    if (p) p->Hide({});
  // Runs as soon as the hides have been requested, so panels may still be moving at this point.
  if (actionOnDone) actionOnDone();
}

UiListenerId UIManager::AddOnSizeChanged(const Object& owner, std::function<void()> callback) {
  detail::UIManagerState* s = PanelState();
  // Without an engine the callback is dropped and the id is 0.
  return s ? s->onSizeChanged.AddListener(owner, std::move(callback)) : 0;
}

void UIManager::RemoveOnSizeChanged(UiListenerId id) {
  if (detail::UIManagerState* s = PanelState()) s->onSizeChanged.RemoveListener(id);
}

const UIScreenRect& UIManager::uiScreenRect() {
  // Static because a reference is returned; a local would be gone by the time the caller reads it.
  static const UIScreenRect none;
  detail::UIManagerState* s = PanelState();
  return s ? s->uiScreenRect : none;
}

float UIManager::screenRatio() {
  detail::UIManagerState* s = PanelState();
  // The fallback is about 16 / 9, the portrait shape that FitFor also takes as its base.
  return s ? s->screenRatio : 1.78f;
}

float UIManager::originOrthoByScreen() {
  detail::UIManagerState* s = PanelState();
  return s ? s->originOrthoByScreen : 0.f;
}

UIManager::Orientation UIManager::currentOrientation() {
  detail::UIManagerState* s = PanelState();
  return s ? s->currentOrientation : Orientation::Unknown;
}

bool UIManager::firstPass() {
  detail::UIManagerState* s = PanelState();
  // Without an engine nothing has been measured, so the first pass counts as still ahead.
  return s ? s->firstPass : true;
}

void UIManager::ChangeOrientation(Orientation orientation) {
  if (detail::UIManagerState* s = PanelState()) s->currentOrientation = orientation;
}

void UIManager::Awake() {
  detail::UIManagerState* s = PanelState();
  if (!s) return;
  // The latest manager to awake becomes the instance, replacing an earlier one.
  s->instance = this;
  s->mainCamera = Camera::main();
}

void UIManager::Start() {
  detail::UIManagerState* s = PanelState();
  if (!s) return;
  if (Engine* e = Engine::Current()) TweenManager::Of(*e);
  s->canvasScaler = gameObject().GetComponent<CanvasScaler>();
  if (CanvasScaler* scaler = s->canvasScaler.Get()) {
    // Must be read before the first FitCamera, which may overwrite it with 1; FitCamera later
    // restores this value for tall screens.
    sceneMatch_ = scaler->matchWidthOrHeight;
    sceneMatchKnown_ = true;
  }
  Time::SetTargetFrameRate(60);
  // The platform is a compile-time constant, so the choice of list costs nothing at run time.
  if constexpr (Platform::Current() == RuntimePlatform::Android) {
    for (auto& o : androidList)
      if (o) o->SetActive(false);
  } else if constexpr (Platform::Current() == RuntimePlatform::IPhonePlayer) {
    for (auto& o : iOSList)
      if (o) o->SetActive(false);
  }
  const std::string version = appVerstionDetail();
  for (auto& label : versionBuildTexts)
    if (label) label->text = version;
  StartRoutine(GetScreenSize());
  StartRoutine(GetOrientation());
}

Routine UIManager::GetScreenSize() {
  detail::UIManagerState* s = PanelState();
  int passes = 0;
  // Normally one pass, since the flag is cleared right after the measurement; the counter bounds
  // the loop if the flag is raised again.
  while (s && s->firstPass) {
    co_await WaitForEndOfFrame{};
    // Also sets `measured`, without which LateUpdate returns early.
    UpdateUIScreenRect();
    s->firstPass = false;
    if (++passes > 1000) break;
  }
  // Runs even when the loop was skipped: firstPass belongs to the engine, so a manager started
  // later in the same engine still gets its canvas fitted.
  FitCamera();
}

Routine UIManager::GetOrientation() {
  detail::UIManagerState* s = PanelState();
  if (!s) co_return;
  // An orientation set earlier, for instance through ChangeOrientation, is kept and logged.
  if (s->currentOrientation != Orientation::Unknown) {
    log::Info(std::string("[UIManager] DeviceOrientation_") + OrientationName(s->currentOrientation));
    co_return;
  }
  CheckDeviceOrientation();
  for (int frames = 0; s->currentOrientation == Orientation::Unknown && frames < 1000; ++frames) {
    co_await NextFrame{};
    CheckDeviceOrientation();
  }
}

Rect UIManager::ContainerRect() {
  // The container comes first, then the canvas on this object; with neither, a default rectangle
  // is returned.
  if (RectTransform* container = UIContainer()) return container->rect();
  if (Canvas* canvas = gameObject().GetComponent<Canvas>()) return canvas->rect();
  return {};
}

// Publishes uiRect as it stands and takes no measurement itself, so LateUpdate must refresh uiRect
// before calling it.
void UIManager::UpdateUIScreenRect() {
  detail::UIManagerState* s = PanelState();
  if (!s) return;
  s->uiScreenRect.size = {uiRect.width, uiRect.height};
  s->uiScreenRect.position = {uiRect.x, uiRect.y};
  s->measured = true;
  // A rectangle without width gives no ratio; the last one stands.
  if (uiRect.width > 0.f) s->screenRatio = uiRect.height / uiRect.width;
  // Read after screenRatio is stored, because the scale follows the last measured ratio; the other
  // way round the objects would lag one change behind.
  const float scale = scaleRatio();
  for (auto& o : scaleRatioTransform)
    if (o) o->transform().SetLocalScale(glm::vec3(scale));
}

void UIManager::CheckDeviceOrientation() {
  // The window's shape stands in for the device's orientation report.
  const int w = Screen::width(), h = Screen::height();
  // A square window counts as portrait.
  ChangeOrientation(h >= w ? Orientation::Portrait : Orientation::Landscape);
}

void UIManager::LateUpdate() {
  detail::UIManagerState* s = PanelState();
  if (!s || !s->measured) return;
  // Measured every frame, so a resized window is fitted again.
  uiRect = ContainerRect();
  // The pixel size is checked as well as the rectangle, because a scaled canvas can keep its
  // rectangle while the window changes.
  if (Same(s->uiScreenRect.size, {uiRect.width, uiRect.height}) &&
      Same(s->uiScreenRect.position, {uiRect.x, uiRect.y}) && s->fittedWidth == Screen::width() &&
      s->fittedHeight == Screen::height())
    return;
  UpdateUIScreenRect();
  CheckDeviceOrientation();
  FitCamera();
  // Raised last, so listeners already read the new rectangle, ratio, orientation and camera size.
  s->onSizeChanged.Invoke();
}

std::optional<UIManager::CameraFit> UIManager::FitFor(int width, int height) {
  // Keeps a zero width out of the division below.
  if (width <= 0 || height <= 0) return std::nullopt;
  // The shape relative to 9:16 portrait.
  const float a = (static_cast<float>(height) / static_cast<float>(width)) / 1.7777778f;
  CameraFit fit;
  // Taller than 9:16 grows the view in proportion: 1080 by 2400 gives a = 1.25 and a size of
  // 9.375, while 1080 by 1920 gives 7.5.
  fit.orthographicSize = 7.5f * a;
  if (a < 1.f) {
    // Dividing by a value below 1 enlarges the view too: 1536 by 2048 gives a = 0.75 and a size of
    // 10, with the canvas matched to the height.
    fit.orthographicSize = 7.5f / a;
    fit.matchHeight = true;
  }
  return fit;
}

void UIManager::FitCamera() {
  detail::UIManagerState* s = PanelState();
  if (!s) return;
  const int w = Screen::width(), h = Screen::height();
  std::optional<CameraFit> fit = FitFor(w, h);
  if (!fit) {
    // The flag lets the warning through once, so repeated calls on a screen without a size do not
    // fill the log.
    if (!s->warnedNoSize)
      log::Warn("[UIManager] the screen is " + std::to_string(w) + "x" + std::to_string(h) +
                " pixels; the camera keeps its fit until it has a size");
    s->warnedNoSize = true;
    return;
  }
  // Recorded for a valid size only; LateUpdate compares against these to decide whether a new fit
  // is due.
  s->fittedWidth = w;
  s->fittedHeight = h;
  if (Camera* camera = mainCamera()) {
    // The previous fit is the base for the zoom. With 7.5 before and the camera at 3.75, a new fit
    // of 9.375 sets 4.6875, still half. A base of 0 means no fit yet, so the camera takes the new
    // size as it is.
    const float before = s->originOrthoByScreen;
    // A camera zoomed relative to the last fit keeps its zoom.
    if (before > 0.f && std::isfinite(camera->orthographicSize) && camera->orthographicSize > 0.f)
      camera->orthographicSize = fit->orthographicSize * (camera->orthographicSize / before);
    else
      camera->orthographicSize = fit->orthographicSize;
  }
  // Stores the plain fit without the zoom; storing the zoomed size would lose the zoom at the next
  // fit.
  s->originOrthoByScreen = fit->orthographicSize;
  if (CanvasScaler* scaler = s->canvasScaler.Get()) {
    // Wide screens force the match to 1. Going back to a tall shape needs the scene's own factor
    // put back, or the 1 would stay.
    if (fit->matchHeight) scaler->matchWidthOrHeight = 1.f;
    else if (sceneMatchKnown_) scaler->matchWidthOrHeight = sceneMatch_;
  }
}

}  // namespace mk
