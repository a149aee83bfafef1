#pragma once
// Headless engine for scene tests: a fresh engine and scene per test, a
// fixed 60 Hz step, captured log lines, a temporary folder of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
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
  // This test's own folder, made on first use and removed after the test.
  const std::filesystem::path& Temp() {
    if (!temp_) temp_.emplace();
    return temp_->path;
  }
  // Content is read from `folder` first, then from the game's own content
  // roots, until the test ends.
  void UseContentFolder(const std::filesystem::path& folder) {
    Paths::SetContentDir("");
    std::vector<std::string> roots = Paths::ContentRoots();
    roots.insert(roots.begin(), folder.string());
    Paths::SetContentRoots(roots);
    contentSet_ = true;
  }
  ~EngineTest() override {
    if (contentSet_) Paths::SetContentDir("");
  }

  std::optional<TempDir> temp_;  // declared first: it outlives the engine's teardown
  bool contentSet_ = false;
  log::Capture logs;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace mk::test
