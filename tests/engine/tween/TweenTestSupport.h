#pragma once
// A float the tests tween, counting how often the tween writes it, and a log
// of callback events stamped with the frame they fired in.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"

namespace mk::test {

class TweenTest : public EngineTest {
 public:
  float value = 0;
  int writes = 0;
  std::vector<std::string> events;

  Tween TweenValue(float end, float duration) {
    return Tweens::To([this] { return value; },
                      [this](float v) {
                        value = v;
                        ++writes;
                      },
                      end, duration);
  }
  // Records "what@frame" each time it is called.
  std::function<void()> Mark(std::string what) {
    return [this, what] { events.push_back(what + "@" + std::to_string(Time::frameCount())); };
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& e : events)
      if (e.rfind(what + "@", 0) == 0) ++n;
    return n;
  }
};

}  // namespace mk::test
