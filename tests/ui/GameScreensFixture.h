/*
 * Puts a test in front of the running game scene and lets it act as the player. LoadGame loads the
 * scene, finds four of its screens, stores them in the pointers below and runs one frame. Those
 * pointers are null until then, so a test calls it before Item, Tap or SplashUp. Preferences are
 * wiped before and after each test, and TearDown removes the network a test has set.
 */
#pragma once
// The game's own scene, loaded headless with its screens found, over the
// game fixture's fakes (adverts, analytics, haptics; the network when set).
#include "../game/GameFixture.h"
#include "TraceCapture.h"
#include "ads/AdComponentTypes.h"
#include "audio/AudioManagerTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridView.h"
#include "localization/LocalizationTypes.h"
#include "platform/Services.h"
#include "services/ServiceTypes.h"
#include "level/SelectItemInfo.h"
#include "tools/SelectItem.h"
#include "ui/GameUIManager.h"
#include "ui/ScreenTypes.h"
#include "ui/UIHome.h"
#include "ui/UIIngame.h"
#include "ui/UIListLevel.h"
#include "ui/UIPopups.h"
#include "ui/panels/PanelTypes.h"
#include "ui/panels/UIAnimation.h"

namespace mk::test {

class GameScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // SetUp runs for every test, but the static's initializer runs once per process, so the types
    // are registered a single time.
    static const bool registered = [] {
      RegisterPanelTypes();
      RegisterLocalizationTypes();
      RegisterScreenTypes();
      RegisterAudioTypes();
      RegisterAudioManagerTypes();
      RegisterServiceTypes();
      RegisterAdTypes();
      return true;
    }();
    (void)registered;
    Screen::SetSize(540, 960);
    Preferences::ResetForTests();
  }
  void TearDown() override {
    GameTest::TearDown();
    Platform::SetNetwork(nullptr);
    Preferences::ResetForTests();
  }
  // The game scene, its data loaded (first frame run).
  void LoadGame() {
    PrefabResult r = Prefabs::LoadScene("scenes/Game.scene.json");
    for (auto& e : r.errors) ADD_FAILURE() << e;
    ASSERT_TRUE(r.root);
    nav = engine->scene().FindObjectOfType<GameUIManager>(true);
    hud = engine->scene().FindObjectOfType<UIIngame>(true);
    home = engine->scene().FindObjectOfType<UIHome>(true);
    list = engine->scene().FindObjectOfType<UIListLevel>(true);
    ASSERT_TRUE(nav && hud && home && list);
    Frames(1);
  }
  bool SplashUp() { return nav->UISplash_ && nav->UISplash_->gameObject().activeSelf(); }
  SelectItem& Item(size_t i) { return *hud->btnSelectItems[i].Get(); }
  bool Active(const Ref<Button>& b) { return b && b->gameObject().activeSelf(); }
  // Invokes the click event itself, with no touch or hit test. A hidden or non-interactable button
  // therefore still reaches its handler, which some tests rely on.
  void Tap(Button* b) {
    ASSERT_TRUE(b);
    b->onClick.Invoke();
  }
  void TapItem(size_t i) { Tap(Item(i).button.Get()); }
  GameConfig& Config() { return *DataManager::Instance()->gameConfig; }

  GameUIManager* nav = nullptr;
  UIIngame* hud = nullptr;
  UIHome* home = nullptr;
  UIListLevel* list = nullptr;
};

}  // namespace mk::test
