/*
 * Shared base for the input tests: components that log the pointer callbacks they get, a fake UI
 * layer, and a fixture that ties them to an engine. Handlers append to one Received list in call
 * order, and Got turns that list into "who.what" strings to compare with the expected Calls.
 * Press, MoveTo and Lift only queue input, so a test has to run a frame before it looks at the
 * result.
 */
#pragma once
// A fresh engine with an installed Input and a main camera of size 5 at the
// origin on the 540 x 960 reference screen: 96 pixels per world unit, the
// world origin at the screen's centre (270, 480).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/UiRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Screen.h"

namespace mk::test {

// One callback as it was heard, with a copy of its event so that fields can be checked after the
// frame.
struct Received {
  std::string who;
  std::string what;
  PointerEvent event;
};

// Every kind of pointer callback, written down in order.
class Recorder : public Component, public IPointerHandler {
 public:
  // The log is borrowed and has to outlive the component's callbacks. Several handlers share one
  // log, which is what makes their relative order visible.
  Recorder(std::string name, std::vector<Received>* log) : id(std::move(name)), out(log) {}
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  std::string id;
  std::vector<Received>* out;
  bool throwOnDown = false;

 private:
  void Note(const char* what, const PointerEvent& e) {
    // Logged before the throw, so a failing handler still shows up in the list.
    out->push_back({id, what, e});
    if (throwOnDown && std::string(what) == "down") throw std::runtime_error("handler failed");
  }
};

// Implements the click interface alone, so drags have to find their handler further up the tree.
class ClickOnly : public Component, public IPointerClickHandler {
 public:
  ClickOnly(std::string name, std::vector<Received>* log) : id(std::move(name)), out(log) {}
  void OnPointerClick(const PointerEvent& e) override { out->push_back({id, "click", e}); }
  std::string id;
  std::vector<Received>* out;
};

// The counterpart for drags: it can take a drag but never a click.
class DragOnly : public Component, public IDragHandler {
 public:
  DragOnly(std::string name, std::vector<Received>* log) : id(std::move(name)), out(log) {}
  void OnDrag(const PointerEvent& e) override { out->push_back({id, "drag", e}); }
  std::string id;
  std::vector<Received>* out;
};

// A UI canvas stand-in: one element covering `rect`.
class FakeUi : public IUiRaycaster {
 public:
  bool Raycast(glm::vec2 p, UiRaycastHit& hit) override {
    // A miss leaves hit untouched. Clearing blocks makes the element transparent to the pointer
    // while it stays in place.
    if (!blocks || !element || !rect.Contains(p)) return false;
    hit.object = element;
    hit.sortingOrder = order;
    return true;
  }
  ScreenRect rect;
  GameObject* element = nullptr;
  int order = 0;
  bool blocks = true;
};

// Sets size, Input and camera afresh for each test, because tests rely on exact pixel positions.
class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    input.Install(*engine);
    GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    // This is half the visible height: 960 pixels over 10 units give the 96 pixels per unit that
    // ScreenOf uses.
    camera->orthographicSize = 5.f;
  }
  // Holds for this fixture's camera and screen size only, since the numbers are fixed. World (1,
  // 0.5) gives (366, 528).
  static glm::vec2 ScreenOf(glm::vec2 world) { return {270.f + world.x * 96.f, 480.f + world.y * 96.f}; }
  static void Press(glm::vec2 p) { Input::InjectPointer(PointerPhase::Down, p); }
  static void MoveTo(glm::vec2 p) { Input::InjectPointer(PointerPhase::Move, p); }
  static void Lift(glm::vec2 p) { Input::InjectPointer(PointerPhase::Up, p); }
  // Leaves out the event data; tests read that from received directly.
  std::vector<std::string> Got() const {
    std::vector<std::string> out;
    for (auto& r : received) out.push_back(r.who + "." + r.what);
    return out;
  }

  Input input;
  Camera* camera = nullptr;
  std::vector<Received> received;
};

using Calls = std::vector<std::string>;

}  // namespace mk::test
