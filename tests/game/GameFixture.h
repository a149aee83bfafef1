/*
 * Sets up the game around the level tests and swaps its outside services for fakes a test can
 * read. SetUp hands the fakes to Platform and GameServices and keeps plain pointers to them, and
 * TearDown takes them out again. Analytics and attribution both write text lines into one list, so
 * a test can compare a whole sequence of reports at once.
 */
#pragma once
// A headless engine with the level types, a data manager over a catalogue
// of named stages (only the first unlocked), the game's components and
// recording fakes for analytics, attribution, haptics and adverts.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../level/LevelFixture.h"
#include "engine/content/ContentLoader.h"
#include "game/GameServices.h"
#include "game/LevelManager.h"
#include "platform/AnalyticsService.h"
#include "platform/Haptics.h"
#include "services/AppsflyerHelper.h"
#include "services/FirebaseManager.h"

namespace mk::test {

// One type serves both interfaces; the fixture makes an instance for each, and the shared list
// keeps their order.
struct RecordedEvents : IAnalytics, IAttribution {
  std::vector<std::string>* out;
  // The list is not owned and must outlive the recorder.
  explicit RecordedEvents(std::vector<std::string>* o) : out(o) {}
  void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override {
    std::string line = name;
    // Only text parameters reach the line; those of another type are left out, so a test will not
    // see them.
    for (const auto& p : params)
      if (auto* s = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *s;
    out->push_back(line);
  }
  void SetIsDebug(bool) override {}
  void SendEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) override {
    // The prefix tells attribution lines from analytics lines in the shared list.
    std::string line = "af:" + name;
    for (const auto& [k, v] : values) line += " " + k + "=" + v;
    out->push_back(line);
  }
};

class GameTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterGameTypes();
    Platform::SetAnalytics(std::make_unique<RecordedEvents>(&events));
    Platform::SetAttribution(std::make_unique<RecordedEvents>(&events));
    auto h = std::make_unique<FakeHaptics>();
    // Taken before the move, which hands ownership to Platform; the pointer must not be used after
    // TearDown.
    haptics = h.get();
    Platform::SetHaptics(std::move(h));
    auto a = std::make_unique<FakeGameAds>();
    ads = a.get();
    GameServices::SetAds(std::move(a));
    // The analytics and attribution layer, ready as after the remote-config check.
    GameObject* services = Create("Services");
    services->AddComponent<FirebaseManager>()->firebaseIsReady = true;
    services->AddComponent<AppsflyerHelper>();
  }
  void TearDown() override {
    // The base is torn down while the fakes are still in place, so whatever reports during
    // shutdown still has a target.
    LevelTest::TearDown();
    GameServices::SetAds(nullptr);
    Platform::SetHaptics(nullptr);
    Platform::SetAnalytics(nullptr);
    Platform::SetAttribution(nullptr);
  }

  StagesAsset& Stages() { return *DataManager::Instance()->stagesAsset; }
  // The index is not checked, and MakeStages must have filled the catalogue first.
  StageData& StageAt(size_t i) { return *Stages().list[i]; }
  void Post(EventID id, const EventParam& p = {}) { EventDispatcher::Instance()->PostEvent(id, p); }

  std::vector<std::string> events;
  FakeHaptics* haptics = nullptr;
  FakeGameAds* ads = nullptr;
};

}  // namespace mk::test
