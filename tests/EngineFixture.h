#pragma once
// Headless engine for scene tests: a fresh engine and scene per test, a
// fixed 60 Hz step, captured log lines.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace mk::test {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;

  Scene& scene() { return engine->scene(); }
  GameObject* Create(const char* name, Transform* parent = nullptr, bool active = true) {
    return scene().CreateObject(name, parent, active);
  }
  void Frames(uint64_t n) { engine->RunFrames(n, kStep); }
  void Seconds(double s) { engine->RunSeconds(s, kStep); }

  log::Capture logs;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace mk::test
