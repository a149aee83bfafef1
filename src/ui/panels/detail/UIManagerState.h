#pragma once
// What the UIManager keeps for one running engine: the instance, the
// registry and the last measurements. Internal to the panels library.
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiEvent.h"
#include "ui/panels/UIAnimation.h"
#include "ui/panels/UIManager.h"

namespace mk::detail {

struct UIManagerState : EngineModule {
  Ref<UIManager> instance;
  Ref<CanvasScaler> canvasScaler;
  Ref<Camera> mainCamera;
  Ref<UIAnimation> curScreen;
  Ref<UIAnimation> curPopup;
  std::vector<Ref<UIAnimation>> listScreen;
  std::vector<Ref<UIAnimation>> listPopup;
  bool firstPass = true;
  bool measured = false;  // uiScreenRect holds a measurement
  UIScreenRect uiScreenRect;
  float screenRatio = 1.78f;
  float originOrthoByScreen = 0.f;
  UIManager::Orientation currentOrientation = UIManager::Orientation::Unknown;
  UiEvent<> onSizeChanged;
  int fittedWidth = 0;  // the screen the camera was last fitted to
  int fittedHeight = 0;
  bool warnedNoSize = false;
};

// The current engine's state; null without an engine.
inline UIManagerState* PanelState() { return Engine::CurrentModule<UIManagerState>(); }

// The slide positions shared by panels and UIManager::GetPosition: `position`
// holds a UIAnimation::MovePosition value.
glm::vec2 SlidePosition(RectTransform& rect, int position);

}  // namespace mk::detail
