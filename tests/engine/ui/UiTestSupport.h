#pragma once
// A fresh engine with the UI types registered and a 1080 x 1920 screen
// showing one canvas with a 1080 x 1920 reference resolution, so one canvas
// unit is one screen pixel and canvas (0, 0) is screen (540, 960).
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiTypes.h"

namespace mk::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      RegisterUiTypes();
      return true;
    }();
    (void)registered;
    Screen::SetSize(1080, 1920);
    canvasObject = Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
  }
  Transform* Under(Transform* parent) { return parent ? parent : &canvasObject->transform(); }

  // A rectangle with both anchors at `anchor`, its pivot at `pos` from there.
  RectTransform* MakeRect(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size,
                          glm::vec2 anchor = {0.5f, 0.5f}, glm::vec2 pivot = {0.5f, 0.5f}) {
    GameObject* o = Create(name, Under(parent));
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // Filling its parent.
  RectTransform* MakeStretch(const char* name, Transform* parent) {
    RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return rt;
  }
  Image* AddImage(RectTransform* rt, glm::vec4 color = glm::vec4(1.f)) {
    auto* img = rt->gameObject().AddComponent<Image>();
    img->color = color;
    return img;
  }
  // An image with a button that writes its name into `clicks` when clicked.
  Button* MakeButton(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
    RectTransform* rt = MakeRect(name, parent, pos, size);
    AddImage(rt);
    auto* b = rt->gameObject().AddComponent<Button>();
    std::string id = name;
    b->onClick.AddListener(*b, [this, id] { clicks.push_back(id); });
    return b;
  }

  // Canvas units to screen pixels while the scale is 1.
  static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.f, 960.f); }
  static void Tap(glm::vec2 screenPoint) {
    UiPointer::PointerDown(screenPoint);
    UiPointer::PointerUp(screenPoint);
  }

  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  std::vector<std::string> clicks;
};

}  // namespace mk::test

namespace mk {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace mk

namespace mk::test {

inline testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 0.01f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), expected (" << expected.x << ", "
                                     << expected.y << ")";
}

}  // namespace mk::test
