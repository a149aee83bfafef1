#pragma once
// The input fixture (pointer input, a main camera of size 5 at the origin on
// the 540 x 960 reference screen, 96 pixels per world unit) with the tool
// types registered, pointer moves given in world units, and recorders for
// the bus events and the sounds the tools ask for.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "../engine/input/InputTestSupport.h"
#include "core/EventDispatcher.h"
#include "tools/ToolSounds.h"
#include "tools/ToolTypes.h"

namespace mk::test {

class ToolTest : public InputTest {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      RegisterToolTypes();
      return true;
    }();
    (void)registered;
    InputTest::SetUp();
    ToolSounds::Install([this](ToolSounds::Kind, std::string_view name, bool) { sounds.emplace_back(name); });
  }
  void TearDown() override { ToolSounds::Install(nullptr); }

  // The tools are driven in world units.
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

  std::vector<std::string> sounds;
  std::map<int, std::vector<std::any>> posted;
  std::vector<EventConnection> connections;
};

}  // namespace mk::test
