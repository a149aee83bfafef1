/*
 * Drives the rating, language, settings and no-internet popups through the calls and button
 * presses a player would cause, and checks the resulting sprites, events, preferences and log
 * lines. A popup is built by hand and has its public fields assigned before the first frame runs,
 * so it starts up with its references in place. Button presses take effect at once and are checked
 * without another frame, while the rating popup waits, so its test has to step the clock.
 * Localization, preferences and platform services are reached through static calls, hence the
 * fixture renews or clears them around each test.
 */
#include "core/EventDispatcher.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"
#include "localization/LanguageObj.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationTypes.h"
#include "platform/Services.h"
#include "ui/ScreenTypes.h"
#include "ui/UIPopups.h"
#include "ui/panels/PanelTestSupport.h"

namespace mk::test {
namespace {

Sprite Picture(const std::string& path) {
  Sprite s;
  s.path = path;
  return s;
}

class UIPopupsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The static initialiser runs once per process, so the types are registered a single time
    // however many tests use the fixture.
    static const bool registered = [] {
      RegisterScreenTypes();
      RegisterLocalizationTypes();
      return true;
    }();
    (void)registered;
    Paths::SetDataDir(Temp().string());
    Preferences::ResetForTests();
    // The rows are language names and the columns are the languages they are written in. German
    // has a row but no column, so it can be listed and translated here, yet a test can't expect
    // texts in German.
    LocalizationTable::ReadTable(
        "Key,English,French\nEnglish,English,Anglais\nFrench,French,Français\nGerman,German,Allemand\n", "Names.csv");
  }
  void TearDown() override { Platform::SetNetwork(nullptr); }

  // Counts the posts of `id` while the test runs.
  int& Count(EventID id) {
    // A std::map keeps references to its values valid when other keys are added, so the returned
    // counter and the one captured by the listener stay good after further Count calls. A new
    // entry starts at 0. Calling this twice for one id would add a second listener on the same
    // counter and count each post double.
    int& n = posted[id];
    connections.push_back(EventDispatcher::Instance()->RegisterListener(
        id, EventCallback::Custom(nullptr, "count" + std::to_string(static_cast<int>(id)),
                                  [&n](const EventParam&) { ++n; })));
    return n;
  }
  template <class T>
  T* MakePopup(const char* name) {
    UIAnimation* a = MakePanel(name);
    // Panels from MakePanel go inactive at start by default. Clearing this keeps the popup active,
    // so tests can use it without showing it first.
    a->hideAtStart = false;
    return a->gameObject().AddComponent<T>();
  }
  // A language button with a name label and a flag, listing `languages`.
  LanguageObj* MakeLanguageButton(Transform* parent, const std::vector<std::string>& languages) {
    Button* b = MakeButton("Language", parent, {0, 0}, {300, 96});
    auto* obj = b->gameObject().AddComponent<LanguageObj>();
    obj->btn = b;
    obj->txt = MakeRect("Name", &b->transform(), {0, 0}, {200, 60})->gameObject().AddComponent<Text>();
    obj->flag = AddImage(MakeRect("Flag", &b->transform(), {-100, 0}, {60, 60}));
    obj->selected = Picture("sprites/ui/selected.svg");
    obj->notSelected = Picture("sprites/ui/plain.svg");
    // The flag path is built from the language name, so "French" gives
    // "sprites/ui/flag_French.svg", which is the form the flag checks expect.
    for (const std::string& l : languages) obj->listLanguage.push_back({l, Picture("sprites/ui/flag_" + l + ".svg")});
    return obj;
  }

  std::map<EventID, int> posted;
  // Declared after the counters so that it is destroyed before them: the listeners write into the
  // values held by the map.
  std::vector<EventConnection> connections;
};

TEST_F(UIPopupsTest, RatingLightsTheStarsRemembersItAndClosesOnceAfterHalfASecond) {
  struct Case {
    // Star numbers count from 1, and each tap is followed by three frames (0.05 s), so even three
    // taps take only 0.15 s of the 0.5 s wait.
    std::vector<int> taps;  // within the wait
    int lit;
    int reviews;
  };
  const Case cases[] = {
      {{3}, 3, 0},
      {{5}, 5, 1},
      {{5, 5, 5}, 5, 1},  // quick taps start one review flow
      {{5, 2}, 2, 0},     // the last choice counts
      {{1, 5}, 5, 1},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(run));
    // The rating is stored as a preference, so the key left by the previous case must go or the
    // check for 1 below would prove nothing.
    Preferences::Get().DeleteKey(UIPopupRate::kPreference);
    auto* rate = MakePopup<UIPopupRate>(("Rate" + std::to_string(run++)).c_str());
    // Index 0 is the unlit sprite and index 1 the lit one; the count of lit stars below relies on
    // the "on.svg" path.
    rate->spr = {Picture("off.svg"), Picture("on.svg")};
    for (int i = 0; i < 5; ++i)
      rate->stars.emplace_back(AddImage(MakeRect("Star", &rate->transform(), {i * 100.f - 200.f, 0}, {90, 90})));
    int reviews = 0, hidden = 0;
    // The first hook counts review requests and the third counts hides of the medium rectangle;
    // the second is left empty. They capture this round's local counters by reference, so each
    // round has to install its own set.
    UIPopupRate::SetHooks({[&] { ++reviews; }, {}, [&] { ++hidden; }});
    rate->Show();
    FramesUntil(*rate->anim(), UIAnimStatus::IsShow);
    for (int star : c.taps) {
      rate->Rate(star);
      Frames(3);
    }
    // The preference is written by the tap itself, before the wait has run out.
    EXPECT_EQ(Preferences::Get().GetInt(UIPopupRate::kPreference), 1);
    int lit = 0;
    for (const Ref<Image>& s : rate->stars) lit += s->sprite.path == "on.svg";
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(reviews, 0) << "nothing before 0.5 s";
    Seconds(0.5);
    // Whether a review starts is settled when the wait ends, not at the tap: {5, 2} passes through
    // five stars but ends with two lit and no review, while {1, 5} ends with one.
    EXPECT_EQ(reviews, c.reviews);
    EXPECT_EQ(hidden, 1) << "the medium rectangle goes with the popup";
    EXPECT_NE(rate->state(), UIAnimStatus::IsShow);
    // A further second shows that neither the review nor the hide is repeated by leftover waits
    // from the earlier taps.
    Seconds(1.0);
    EXPECT_EQ(reviews, c.reviews);
    EXPECT_EQ(hidden, 1);
  }
}

TEST_F(UIPopupsTest, TheLanguagePopupBuildsAButtonPerListedLanguageAndNeverMore) {
  for (size_t listed : {10u, 3u}) {
    SCOPED_TRACE(std::to_string(listed) + " listed");
    std::vector<std::string> languages(LocalizationTable::kLanguages.begin(), LocalizationTable::kLanguages.end());
    // Cuts the list to its first entries, so the second round offers 3 of the 10 languages and
    // should build 3 buttons, not 10.
    languages.resize(listed);
    auto* popup = MakePopup<UIPopupLanguage>("Languages");
    RectTransform* group = MakeRect("Group", &popup->transform(), {0, 0}, {400, 1000});
    // The template hangs under the popup and not under the group, so the group's child count
    // covers just the buttons built from it.
    popup->languageTemplate = MakeLanguageButton(&popup->transform(), languages);
    popup->languageGroup = &group->gameObject();
    logs.Clear();
    Frames(1);
    ASSERT_EQ(popup->languageObjs.size(), listed);
    ASSERT_EQ(group->transform().childCount(), listed);
    // The buttons must follow the order of the template's list.
    for (size_t i = 0; i < listed; ++i) EXPECT_EQ(popup->languageObjs[i]->stringLanguage, languages[i]);
    EXPECT_FALSE(popup->languageTemplate->gameObject().activeSelf());
    EXPECT_EQ(logs.Count("lists 3 languages of 10"), listed == 3 ? 1 : 0);
    // Removes this round's popup at once, so the second one starts in a scene without it.
    scene().DestroyImmediate(&popup->gameObject());
  }
}

TEST_F(UIPopupsTest, PickingALanguageMovesTheSelectionAndTheSettingsFlag) {
  // Set before the first frame, because the settings flag takes its starting picture from the
  // current language.
  LocalizationTable::SetLanguage("English");
  auto* popup = MakePopup<UIPopupLanguage>("Languages");
  popup->languageTemplate = MakeLanguageButton(&popup->transform(), {"English", "French", "German"});
  auto* settings = MakePopup<UISetting>("Settings");
  // The settings find their flag in the template's language list, so popup and settings share one
  // list and one set of pictures.
  settings->languageObj = popup->languageTemplate;
  settings->currentLanguageImg = AddImage(MakeRect("Flag", &settings->transform(), {0, 0}, {60, 60}));
  Frames(1);
  EXPECT_EQ(settings->currentLanguageImg->sprite.path, "sprites/ui/flag_English.svg");
  // Registered after the first frame, so only posts caused by the press are counted.
  int& changes = Count(EventID::ChangeLanguage);
  popup->languageObjs[1]->btn->Press();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(LocalizationTable::Language(), "French");
  EXPECT_EQ(Preferences::Get().GetString("CurrentLanguage"), "French");
  EXPECT_EQ(settings->currentLanguageImg->sprite.path, "sprites/ui/flag_French.svg");
  std::vector<std::string> backgrounds, names;
  for (const Ref<LanguageObj>& obj : popup->languageObjs) {
    backgrounds.push_back(obj->btn->gameObject().GetComponent<Image>()->sprite.path);
    names.push_back(obj->txt->text);
  }
  // Index 1 is the pressed French button; English must have lost its selected background in the
  // same step.
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"sprites/ui/plain.svg", "sprites/ui/selected.svg",
                                                   "sprites/ui/plain.svg"}));
  // The names come from the French column and are shown in capitals, including the accented
  // letter: the key "French" gives "Français" and then "FRANÇAIS".
  EXPECT_EQ(names, (std::vector<std::string>{"ANGLAIS", "FRANÇAIS", "ALLEMAND"}));
}

TEST_F(UIPopupsTest, SettingsButtonsPostTheirEventsAndShowTheVersionWithoutDots) {
  // Dots are dropped without padding, so the parts run together: 2, 10 and 1 become "2101".
  EXPECT_EQ(UISetting::VersionText("2.10.1"), "2101");
  EXPECT_EQ(UISetting::VersionText("1.0.3"), "103");
  auto* settings = MakePopup<UISetting>("Settings");
  settings->btnBack = MakeButton("Back", &settings->transform(), {-150, 100}, {96, 96});
  settings->btnLanguage = MakeButton("Language", &settings->transform(), {0, -100}, {300, 96});
  int& hide = Count(EventID::HideSetting);
  int& language = Count(EventID::ShowLanguage);
  Frames(1);
  settings->btnBack->Press();
  settings->btnLanguage->Press();
  // The second press checks that each press posts its own event, even with no frame in between.
  settings->btnLanguage->Press();
  EXPECT_EQ(hide, 1);
  EXPECT_EQ(language, 2);
}

TEST_F(UIPopupsTest, RetryReportsAConnectionOnlyWhenThereIsOne) {
  auto network = std::make_unique<FakeNetwork>();
  // Ownership moves to Platform on the next line, so this raw pointer is kept to change the answer
  // later. It is valid until TearDown replaces the network.
  FakeNetwork* net = network.get();
  Platform::SetNetwork(std::move(network));
  auto* popup = MakePopup<UIPopupInternet>("NoInternet");
  popup->btnRetry = MakeButton("Retry", &popup->transform(), {0, -100}, {300, 96});
  bool reported = false;
  int calls = 0;
  // Count can't be used here because the value carried by the event matters as well as the number
  // of posts.
  connections.push_back(EventDispatcher::Instance()->RegisterListener(
      EventID::InternetConnection, EventCallback::Custom(nullptr, "net", [&](const EventParam& p) {
        ++calls;
        // The cast throws unless the event carries exactly a bool, so the type is checked along
        // with the value.
        reported = std::any_cast<bool>(p);
      })));
  Frames(1);
  net->value = NetworkReachability::NotReachable;
  popup->btnRetry->Press();
  // Without a connection nothing is posted at all, not even an event carrying false.
  EXPECT_EQ(calls, 0);
  // Mobile data is enough to count as a connection.
  net->value = NetworkReachability::ReachableViaCarrierDataNetwork;
  popup->btnRetry->Press();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace mk::test
