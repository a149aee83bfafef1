#pragma once
// A headless engine with pointer input, a main camera of size 5 at the
// origin on the 540 x 960 reference screen (96 pixels per world unit, the
// world origin at screen (270, 480)), the tool types registered, and
// recorders for the bus events and the sounds the tools ask for.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/EventDispatcher.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tools/ToolSounds.h"
#include "tools/ToolTypes.h"

namespace mk::test {

class ToolTest : public EngineTest {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      RegisterToolTypes();
      return true;
    }();
    (void)registered;
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    input.Install(*engine);
    GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5.f;
    ToolSounds::Install([this](ToolSounds::Kind, std::string_view name, bool) { sounds.emplace_back(name); });
  }
  void TearDown() override { ToolSounds::Install(nullptr); }

  static glm::vec2 ScreenOf(glm::vec2 world) { return {270.f + world.x * 96.f, 480.f + world.y * 96.f}; }
  static void Press(glm::vec2 world) { Input::InjectPointer(PointerPhase::Down, ScreenOf(world)); }
  static void MoveTo(glm::vec2 world) { Input::InjectPointer(PointerPhase::Move, ScreenOf(world)); }
  static void Lift(glm::vec2 world) { Input::InjectPointer(PointerPhase::Up, ScreenOf(world)); }

  // Counts posts of `id` from now on, keeping each payload.
  std::vector<std::any>& Listen(EventID id) {
    std::vector<std::any>& out = posted[static_cast<int>(id)];
    connections.push_back(EventDispatcher::Instance()->RegisterListener(
        id, EventCallback::Custom(nullptr, "test", [&out](const EventParam& p) { out.push_back(p); })));
    return out;
  }

  Input input;
  Camera* camera = nullptr;
  std::vector<std::string> sounds;
  std::map<int, std::vector<std::any>> posted;
  std::vector<EventConnection> connections;
};

}  // namespace mk::test
