#pragma once
// A headless game with its outside services on the desktop simulators,
// configured per test (fixed latencies, a device clock that starts at a known
// instant), a data folder of its own, a loaded data manager and helpers that
// read what the simulators wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/EventDispatcher.h"
#include "data/DataManager.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/Services.h"
#include "platform/Simulators.h"
#include "services/FirebaseManager.h"

namespace mk::test {

class ServiceTest : public EngineTest {
 protected:
  ServiceTest() {
    Paths::SetDataDir(Temp().string());
    Preferences::ResetForTests();
    Platform::SetNetwork(std::make_unique<FakeNetwork>());
    Platform::SetOffline(false);
    settings = Fast();
  }
  ~ServiceTest() override {
    Time::SetTimeScale(1);
    DataManager::SetRemoteConfigBootstrap(nullptr);
    Platform::SetNetwork(nullptr);
    Platform::SetOffline(false);
    Preferences::ResetForTests();
    Paths::SetDataDir("");
  }

  // Every load fills after exactly 1 s; adverts close after 5 s, rewards after 4 s.
  static SimulatorSettings Fast() {
    SimulatorSettings s;
    for (AdFormatSettings* f : {&s.interstitial, &s.rewarded, &s.banner, &s.mrec, &s.appOpen, &s.backfill}) {
      f->fillRate = 1;
      f->loadLatencyMin = f->loadLatencyMax = 1;
      f->showFailRate = 0;
      f->closeAfter = 5;
      f->rewardAfter = 4;
      f->revenueMin = f->revenueMax = 0.01;
    }
    s.adNetworks = {"AppLovin"};
    s.adsInitLatency = 0.5;
    s.fetchLatencyMin = s.fetchLatencyMax = 0.5;
    s.reviewLatency = 0.5;
    s.reviewDialogSeconds = 2;
    s.clockStart = *LocalTime::ParseIso("2026-03-09T21:00:00Z");
    return s;
  }
  void Apply() { Simulators::Configure(settings); }

  // A data manager that has loaded (no save file: a first start), without
  // the remote-config bootstrap unless the test installs one.
  DataManager* LoadData(int stages = 5) {
    Apply();
    auto* dm = Create("DataManager")->AddComponent<DataManager>();
    dm->gameConfig = std::make_shared<GameConfig>();
    dm->stagesAsset = std::make_shared<StagesAsset>();
    for (int i = 0; i < stages; ++i) {
      auto s = std::make_shared<StageData>();
      s->name = s->id = "Level_" + std::to_string(i + 1);
      s->index = i;
      s->level = i + 1;
      s->isUnlocked = i == 0;
      s->isSelected = i == 0;
      dm->stagesAsset->list.push_back(s);
    }
    Frames(1);
    return dm;
  }
  GameConfig& Config() { return *DataManager::Instance()->gameConfig; }

  static std::vector<nlohmann::json> Lines(const std::string& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(Paths::Data(file));
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  static std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l["name"].get<std::string>());
    return out;
  }
  static nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(Paths::Data(file));
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
  }

  SimulatorSettings settings;
};

}  // namespace mk::test
