/*
 * Checks that panel switches keep their state in the preferences file across a restart of the
 * engine, and that the vibration switch drives the haptics only on a user's change. Each test
 * builds a panel from JSON text through Start, acts on its switches, then compares the switch, its
 * indicator objects and the file on disk. A second Start plays the part of the next launch: the
 * engine is new, while the data directory carries over and is the link between the two runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EngineFixture.h"
#include "engine/Preferences.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "platform/Haptics.h"
#include "ui/panels/PanelTypes.h"
#include "ui/panels/UIToggle.h"
#include "ui/panels/UIVibrate.h"

namespace mk::test {
namespace {

// A settings panel: a music switch with its two indicators, and the vibration switch.
std::string Panel(bool musicOn, bool autoSaveLoad = true, bool vibrateOn = true) {
  return R"({"name": "Settings", "children": [
    {"name": "Music", "components": [{"type": "Toggle", "isOn": )" +
         std::string(musicOn ? "true" : "false") + R"(},
       {"type": "UIToggle", "autoSaveLoad": )" +
         (autoSaveLoad ? "true" : "false") + R"(, "toggleOn": "Music/On", "toggleOff": "Music/Off"}],
     "children": [{"name": "On"}, {"name": "Off"}]},
    {"name": "Vibrate", "components": [{"type": "Toggle", "isOn": )" +
         (vibrateOn ? "true" : "false") + R"(}, {"type": "UIVibrate"}]}
  ]})";
}

// Holds what the tests share: the data directory setup, the recording haptics, and helpers that
// restart the engine and look into the panel or the file.
class UIToggleTest : public EngineTest {
 protected:
  void SetUp() override {
    // A function-local static runs its initializer once per process, so the types are registered a
    // single time although SetUp runs before each test.
    static const bool registered = [] {
      RegisterUiTypes();
      RegisterPanelTypes();
      return true;
    }();
    (void)registered;
    Paths::SetDataDir(Temp().string());
    auto fake = std::make_unique<FakeHaptics>();
    // The raw pointer is taken before the move, because ownership passes to Platform and the tests
    // still need to read the recorded calls.
    haptics = fake.get();
    Platform::SetHaptics(std::move(fake));
  }
  void TearDown() override { Platform::SetHaptics(nullptr); }

  // The panel in a fresh engine (the game started again), after its first frame.
  GameObject* Start(const std::string& json, bool active = true) {
    // Destroys the old engine before the new one is built; assignment alone would construct the
    // second while the first still existed. Object pointers from an earlier Start must not be used
    // after this.
    engine.reset();
    engine = std::make_unique<Engine>();
    PrefabResult prefab = Prefabs::FromText(json, "settings.prefab.json");
    EXPECT_TRUE(prefab) << (prefab.errors.empty() ? "" : prefab.errors[0]);
    // Set on the prefab before instantiation, so a hidden panel is hidden from the outset rather
    // than switched off after it has come up.
    prefab.root->SetActive(active);
    GameObject* panel = Prefabs::Instantiate(*prefab.root);
    Frames(1);
    return panel;
  }
  static GameObject* Child(GameObject* panel, const char* path) { return &panel->transform().Find(path)->gameObject(); }
  static Toggle* Switch(GameObject* panel, const char* name) { return Child(panel, name)->GetComponent<Toggle>(); }
  // What the preferences file holds under `key` (written ones only).
  std::optional<int> Stored(const std::string& key) {
    // Opens the file afresh instead of asking Preferences::Get(), so a value that was set but not
    // saved does not count. A missing key gives nullopt, which keeps "never written" apart from a
    // stored 0.
    Preferences file(Paths::Data("prefs.json"));
    if (!file.HasKey(key)) return std::nullopt;
    return file.GetInt(key);
  }

  FakeHaptics* haptics = nullptr;
};

TEST_F(UIToggleTest, TheStateIsStoredUnderTheObjectNameAndRestoredAtTheNextStart) {
  enum class Act { None, TurnOff, TurnOn };
  struct Case {
    const char* what;
    bool sceneOn;
    bool autoSaveLoad;
    Act act;
    std::optional<int> stored;  // in the file after the act
    // With sceneOn true, TurnOff stores 0 and the restart comes up off; the same act without
    // autoSaveLoad stores nothing, so the restart shows the scene's true again.
    bool afterRestart;
  } cases[] = {
      {"first launch: the scene's state, nothing written", true, true, Act::None, std::nullopt, true},
      {"turned off: 0 is saved at once and wins over the scene", true, true, Act::TurnOff, 0, false},
      {"turned on from an off scene", false, true, Act::TurnOn, 1, true},
      {"without autoSaveLoad nothing is kept", true, false, Act::TurnOff, std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case keeps one case's "Music" value from the next; otherwise the last
    // case would find the 1 saved by the third instead of nothing.
    TempDir data;
    Paths::SetDataDir(data.path.string());
    GameObject* panel = Start(Panel(c.sceneOn, c.autoSaveLoad));
    Toggle* music = Switch(panel, "Music");
    EXPECT_EQ(music->isOn(), c.sceneOn);
    if (c.act != Act::None) music->SetIsOn(c.act == Act::TurnOn);
    EXPECT_EQ(Stored("Music"), c.stored);
    bool now = music->isOn();
    EXPECT_EQ(Child(panel, "Music/On")->activeSelf(), now);
    EXPECT_EQ(Child(panel, "Music/Off")->activeSelf(), !now);

    panel = Start(Panel(c.sceneOn, c.autoSaveLoad));
    EXPECT_EQ(Switch(panel, "Music")->isOn(), c.afterRestart);
    EXPECT_EQ(Child(panel, "Music/On")->activeSelf(), c.afterRestart);
    EXPECT_EQ(Child(panel, "Music/Off")->activeSelf(), !c.afterRestart);
    EXPECT_EQ(Stored("Music"), c.stored) << "restoring writes nothing";
  }
}

TEST_F(UIToggleTest, ChangesThroughIsOnAreStoredAndLogged) {
  GameObject* panel = Start(Panel(true));
  UIToggle* music = Child(panel, "Music")->GetComponent<UIToggle>();
  music->SetIsOn(false);
  EXPECT_FALSE(music->isOn());
  EXPECT_EQ(Stored("Music"), 0);
  EXPECT_EQ(logs.Count("[UIToggle] Music False", log::Level::Info), 1);
  music->SetIsOn(true);
  EXPECT_EQ(Stored("Music"), 1);
  EXPECT_EQ(logs.Count("[UIToggle] Music True", log::Level::Info), 1);
}

TEST_F(UIToggleTest, TwoSwitchesOfOneNameShareOnePreference) {
  const std::string two = R"({"name": "Panels", "children": [
    {"name": "Home", "children": [{"name": "Music", "components": [{"type": "Toggle"}, {"type": "UIToggle"}]}]},
    {"name": "Settings", "children": [{"name": "Music", "components": [{"type": "Toggle"}, {"type": "UIToggle"}]}]}
  ]})";
  GameObject* panels = Start(two);
  // Only the Settings switch is turned; after the restart the Home switch must be off too, since
  // both read the key "Music".
  Switch(panels, "Settings/Music")->SetIsOn(false);
  EXPECT_EQ(Stored("Music"), 0);
  panels = Start(two);
  EXPECT_FALSE(Switch(panels, "Home/Music")->isOn());
  EXPECT_FALSE(Switch(panels, "Settings/Music")->isOn());
}

TEST_F(UIToggleTest, ASwitchOnAPanelNotShownYetReadsItsSavedState) {
  Start(Panel(false));
  // The saved 1 contradicts the scene's false, so a true seen later can only come from the
  // preferences.
  Preferences::Get().SetInt("Music", 1);
  Preferences::Get().Save();
  // The settings panel starts hidden: its switches are not created until it opens.
  GameObject* panel = Start(Panel(false), false);
  GameObject* music = Child(panel, "Music");
  // Asked while the panel is still hidden: both calls must already report the saved state. The
  // Toggle's own isOn is checked only after the panel is shown and a frame has run.
  EXPECT_TRUE(UIToggle::StateOf(*music->GetComponent<Toggle>()));
  EXPECT_TRUE(music->GetComponent<UIToggle>()->isOn());
  panel->SetActive(true);
  Frames(1);
  EXPECT_TRUE(music->GetComponent<Toggle>()->isOn());
  EXPECT_TRUE(Child(panel, "Music/On")->activeSelf());
  EXPECT_FALSE(Child(panel, "Music/Off")->activeSelf());
  EXPECT_EQ(Stored("Music"), 1);
}

TEST_F(UIToggleTest, TheVibrationSwitchVibratesOnceWhenTurnedOnButNotWhenRestored) {
  Start(Panel(true));
  Preferences::Get().SetInt("Vibrate", 1);
  Preferences::Get().Save();
  // The scene says off and the file says 1, so restoring really flips the switch, and that flip
  // must leave the call list empty.
  GameObject* panel = Start(Panel(true, true, false));
  Toggle* vibrate = Switch(panel, "Vibrate");
  EXPECT_TRUE(vibrate->isOn());
  EXPECT_TRUE(haptics->calls.empty()) << "restoring does not vibrate";
  vibrate->SetIsOn(false);
  EXPECT_TRUE(haptics->calls.empty());
  vibrate->SetIsOn(true);
  // Comparing the whole list also proves that turning on vibrated exactly once.
  EXPECT_EQ(haptics->calls, std::vector<std::string>{"vibrate"});
  EXPECT_EQ(Stored("Vibrate"), 1);
}

}  // namespace
}  // namespace mk::test
