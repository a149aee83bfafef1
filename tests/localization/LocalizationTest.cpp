/*
 * Follows the language from where it is chosen to where it is seen. LocalizationSetup picks it
 * from the stored preference or the device, LocalizationTable holds it and looks up texts, and
 * labels and language buttons refresh when it changes. The tests share the fixture's engine, its
 * log and a temporary data folder, and a restart of the engine stands for a new start of the game.
 * Tables come either straight from a string through ReadTable or from CSV files in the content
 * folder.
 */
#include <cstdlib>
#include <fstream>

#include "EngineFixture.h"
#include "core/EventDispatcher.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LanguageObj.h"
#include "localization/LocalizationSetup.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationText.h"
#include "platform/Services.h"

namespace mk::test {
namespace {

// Each row is a case of its own: a quoted comma and blanks to trim, a key with English only, a row
// without a key, a row cut short, and a text with a {0} placeholder.
const char* kTable =
    "Key,English,Spanish,Russian,Vietnamese\n"
    "Hello,Hello,\"Hola, mundo\",Привет,  Xin chào  \n"
    "Empty,Only English,,,\n"
    ",orphan,row,without,key\n"
    "Short,Short one\n"
    "Level,Level {0},Nivel {0},Уровень {0},Cấp {0}\n";

class LocalizationTest : public EngineTest {
 protected:
  // The preferences are reset once the data folder is the temporary one, so no test begins with a
  // language that another has stored. The first-start test depends on that.
  void SetUp() override {
    Paths::SetDataDir(Temp().string());
    Preferences::ResetForTests();
  }
  void TearDown() override { Platform::SetDevice(nullptr); }

  // The old engine is destroyed before the new one is built. A plain assignment would build the
  // second while the first still lived.
  void Restart() {
    engine.reset();
    engine = std::make_unique<Engine>();
  }
  void WriteTables(const std::string& csv) {
    std::filesystem::create_directories(Temp() / "content/Resources/Localization");
    std::ofstream(Temp() / "content/Resources/Localization/Main.csv") << csv;
    // A file of another kind in the folder is no table.
    std::ofstream(Temp() / "content/Resources/Localization/README.txt") << "Key,English\nHello,Wrong\n";
    OnlyContent(Temp() / "content");
  }
  // The game's own tables stay out of these tests.
  void OnlyContent(const std::filesystem::path& folder) {
    UseContentFolder(folder);
    Paths::SetContentRoots({folder.string()});
  }
  void DeviceLanguage(const std::string& language) {
    auto device = std::make_unique<FakeDevice>();
    device->facts.systemLanguage = language;
    Platform::SetDevice(std::move(device));
  }
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageWithEnglishAndTheKeyBehind) {
  // Rows are numbered by line with the header as 1, so "Short" is row 5. The row without a key
  // gives no problem.
  auto problems = LocalizationTable::ReadTable(kTable, "Main.csv");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Main.csv: row 5: \"Short\" has 2 cells of 5; the missing ones are empty");
  // The blank line still counts, which puts "Level" on row 3. English alone is named, as this
  // table has no other language.
  problems = LocalizationTable::ReadTable("Key,English\n\nLevel,Level {0}\n", "More.csv");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "More.csv: row 3: \"Level\" is defined again for English; the later text wins");

  struct Case {
    const char* language;
    const char* key;
    std::string text;
    bool logged;  // "Translation not found"
  };
  // Lookup goes from the current language to English and then to the key itself. Only the last
  // step is logged: "Empty" in Russian quietly gives "Only English", while "Missing" comes back as
  // "Missing" with a log line, in English too. "orphan" is text of a row without a key, so it
  // cannot be looked up.
  const Case cases[] = {
      {"Spanish", "Hello", "Hola, mundo", false},
      {"Vietnamese", "Hello", "Xin chào", false},  // trimmed
      {"Russian", "Empty", "Only English", false},
      {"Russian", "Short", "Short one", false},
      {"Russian", "Missing", "Missing", true},
      {"English", "Missing", "Missing", true},
      {"English", "Hello", "Hello", false},
      {"Spanish", "orphan", "orphan", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.key);
    // Cleared for each case, since "Missing" is looked up twice and the count must be that of a
    // single lookup.
    logs.Clear();
    LocalizationTable::SetLanguage(c.language);
    EXPECT_EQ(LocalizationTable::Localize(c.key), c.text);
    EXPECT_EQ(logs.Count("Translation not found: " + std::string(c.key)), c.logged ? 1 : 0);
  }
  // More.csv replaced just the English text of "Level"; the Russian one from Main.csv is still
  // there and takes "7" in place of {0}.
  LocalizationTable::SetLanguage("Russian");
  EXPECT_EQ(LocalizationTable::Localize("Level", "7"), "Уровень 7");
}

TEST_F(LocalizationTest, AMissingLanguageFallsToEnglishOnceEvenWithoutAnyTable) {
  OnlyContent(Temp() / "nothing");
  // A label that refreshes itself on every change, as every label does.
  GameObject* o = Create("Label");
  int changes = 0;
  // The listener looks up a text from inside the change announcement, so the fall to English
  // happens while SetLanguage is still running. The store must bear this re-entry without
  // announcing for ever.
  LocalizationTable::AddLocalizationChanged(*o, [&] {
    ++changes;
    (void)LocalizationTable::Localize("Hello");
  });
  EXPECT_EQ(LocalizationTable::Localize("Hello"), "Hello");
  // The label's refresh finds no Vietnamese and switches to English: two
  // announcements, then the store is settled.
  LocalizationTable::SetLanguage("Vietnamese");
  EXPECT_EQ(LocalizationTable::Language(), "English");
  EXPECT_EQ(changes, 2);
  // A further lookup must announce nothing, or each refresh of a label would set off the next one.
  EXPECT_EQ(LocalizationTable::Localize("Hello"), "Hello");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(logs.Count("no tables in Resources/Localization"), 1) << "looked for once";
}

TEST_F(LocalizationTest, ReadsEveryCsvTableOfTheFolder) {
  WriteTables(kTable);
  // This choice is lost: the tables are read at the first lookup, and that read sets the language
  // to English. It has to be made again afterwards to take effect.
  LocalizationTable::SetLanguage("Spanish");
  EXPECT_EQ(LocalizationTable::Localize("Hello"), "Hello") << "the read makes the language English";
  LocalizationTable::SetLanguage("Spanish");
  EXPECT_EQ(LocalizationTable::Localize("Hello"), "Hola, mundo");
  EXPECT_TRUE(LocalizationTable::HasLanguage("Vietnamese"));
  EXPECT_EQ(logs.Count("Main.csv: row 5"), 1) << "problems name the file and row";
}

TEST_F(LocalizationTest, FirstStartTakesTheSystemLanguageAndLaterStartsKeepIt) {
  struct Case {
    const char* system;
    const char* chosen;
  };
  // A system language the game does not offer, an unknown one and an empty one all become English.
  const Case cases[] = {{"French", "French"},   {"Vietnamese", "Vietnamese"}, {"Chinese", "Chinese"},
                        {"Portuguese", "English"}, {"Unknown", "English"},       {"", "English"}};
  for (const Case& c : cases) EXPECT_EQ(LocalizationSetup::FromSystemLanguage(c.system), c.chosen) << c.system;

  WriteTables(kTable);
  DeviceLanguage("French");
  Create("Setup")->AddComponent<LocalizationSetup>();
  // kTable has no French column, yet French stands as the current language: the choice comes from
  // the system language and not from the columns.
  EXPECT_EQ(LocalizationTable::Language(), "French");
  Restart();
  // Read after the restart, so the value has outlived the engine that stored it.
  EXPECT_EQ(Preferences::Get().GetString("CurrentLanguage"), "French");

  // The device changed its language; the stored choice wins.
  DeviceLanguage("German");
  Create("Setup")->AddComponent<LocalizationSetup>();
  EXPECT_EQ(LocalizationTable::Language(), "French");

  // A run told its language uses it and stores nothing.
  Restart();
  LocalizationSetup::UseLanguageForThisRun("Korean");
  Create("Setup")->AddComponent<LocalizationSetup>();
  EXPECT_EQ(LocalizationTable::Language(), "Korean");
  Restart();
  // The Korean run left the stored French alone.
  EXPECT_EQ(Preferences::Get().GetString("CurrentLanguage"), "French");
}

// A stored language the tables do not have (a damaged or hand-edited file,
// a later version's language) plays in English and says so; the stored
// value is left for the player's next own choice.
TEST_F(LocalizationTest, AStoredLanguageWithoutATablePlaysInEnglish) {
  WriteTables(kTable);
  // "spanish" differs from a real column only by its capital, so names are matched with case. The
  // empty value is a stored one too, and does not count as a first start.
  for (const char* stored : {"Klingon", "spanish", ""}) {
    SCOPED_TRACE(stored);
    Preferences::Get().SetString("CurrentLanguage", stored);
    Create("Setup")->AddComponent<LocalizationSetup>();
    EXPECT_EQ(LocalizationTable::Localize("Hello"), "Hello");
    EXPECT_EQ(LocalizationTable::Language(), "English");
    // The message holds the stored value, so each pass counts its own warning.
    EXPECT_EQ(logs.Count("[Localization] the stored language \"" + std::string(stored) + "\" has no table; playing in English",
                         log::Level::Warning), 1);
    // Playing in English must not overwrite what was stored.
    EXPECT_EQ(Preferences::Get().GetString("CurrentLanguage"), stored);
    Restart();
  }
}

TEST_F(LocalizationTest, TheDesktopReadsTheLanguageFromTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* language;
  };
  // LC_ALL beats LANG, as the Japanese case shows, but an empty LC_ALL counts as not set and
  // leaves the choice to LANG. Portuguese and the C locale have no language here and end in
  // English.
  const Case cases[] = {{nullptr, "vi_VN.UTF-8", "Vietnamese"}, {nullptr, "fr_FR.UTF-8", "French"},
                        {"ja_JP.UTF-8", "fr_FR.UTF-8", "Japanese"}, {nullptr, "pt_BR.UTF-8", "English"},
                        {nullptr, "C.UTF-8", "English"},           {"", "zh_CN.UTF-8", "Chinese"}};
  const char* savedAll = std::getenv("LC_ALL");
  const char* savedMessages = std::getenv("LC_MESSAGES");
  const char* savedLang = std::getenv("LANG");
  // Copied at once, because setenv and unsetenv may make the pointers from getenv invalid. Later
  // the pointers only tell a variable that was unset from one that was empty.
  std::string all = savedAll ? savedAll : "", messages = savedMessages ? savedMessages : "", lang = savedLang ? savedLang : "";
  // LC_MESSAGES ranks above LANG, so a value from the machine running the test could hide the LANG
  // of each case.
  unsetenv("LC_MESSAGES");
  for (const Case& c : cases) {
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    else unsetenv("LC_ALL");
    setenv("LANG", c.lang, 1);
    Platform::SetDevice(nullptr);  // the desktop device reads the locale when made
    EXPECT_EQ(LocalizationSetup::FromSystemLanguage(Platform::Device().Facts().systemLanguage), c.language) << c.lang;
  }
  auto restore = [](const char* name, const char* saved, const std::string& value) {
    if (saved) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  };
  restore("LC_ALL", savedAll, all);
  restore("LC_MESSAGES", savedMessages, messages);
  restore("LANG", savedLang, lang);
}

TEST_F(LocalizationTest, LabelsAndLanguageButtonsFollowTheLanguage) {
  LocalizationTable::ReadTable(kTable, "Main.csv");
  LocalizationTable::ReadTable(
      "Key,English,Spanish,Russian,Vietnamese\nSpanish,Spanish,Español,Испанский,Tiếng Tây Ban Nha\n", "Names.csv");
  GameObject* label = Create("Title");
  auto* text = label->AddComponent<Text>();
  auto* loc = label->AddComponent<LocalizationText>();
  loc->localizationID = "Hello";
  loc->isUpper = true;
  Frames(1);
  EXPECT_EQ(text->text, "HELLO");
  // The label follows within the call; no frame passes before the check.
  LocalizationTable::SetLanguage("Russian");
  EXPECT_EQ(text->text, "ПРИВЕТ");
  loc->isUpper = false;
  // The flag alone is not relied on to redraw the label: the new key and argument come after it,
  // and the text is checked after both.
  loc->SetKey("Level");
  loc->SetArgument("12");
  EXPECT_EQ(text->text, "Уровень 12");

  // A language button: its list, its background by selection, its tap.
  GameObject* b = Create("Spanish");
  b->AddComponent<Image>();
  auto* button = b->AddComponent<Button>();
  GameObject* name = Create("Name", &b->transform());
  auto* nameText = name->AddComponent<Text>();
  GameObject* flagObject = Create("Flag", &b->transform());
  auto* flag = flagObject->AddComponent<Image>();
  auto* obj = b->AddComponent<LanguageObj>();
  auto flagOf = [](const char* path) {
    Sprite s;
    s.path = path;
    return s;
  };
  obj->listLanguage = {{"English", flagOf("sprites/ui/flag_en.svg")}, {"Spanish", flagOf("sprites/ui/flag_es.svg")}};
  obj->selected.path = "sprites/ui/button_selected.svg";
  obj->notSelected.path = "sprites/ui/button_plain.svg";
  obj->btn = button;
  obj->txt = nameText;
  obj->flag = flag;
  // Positions count from 0, so 2 is one past the end of this list. Init refuses it with a log line
  // and returns false.
  EXPECT_FALSE(obj->Init(2));
  EXPECT_EQ(logs.Count("no language number 2 in its list of 2"), 1);
  // Entry 1 is Spanish. Its name is itself looked up as a key, in the current Russian, and shown
  // in capitals; the background is the plain one because Spanish is not the current language.
  ASSERT_TRUE(obj->Init(1));
  EXPECT_EQ(flag->sprite.path, "sprites/ui/flag_es.svg");
  EXPECT_EQ(nameText->text, "ИСПАНСКИЙ");
  EXPECT_EQ(b->GetComponent<Image>()->sprite.path, "sprites/ui/button_plain.svg");
  EXPECT_EQ(obj->getImgByLanguage(), nullptr) << "Russian has no flag in this list";

  int posted = 0;
  auto connection = EventDispatcher::Instance()->RegisterListener(
      EventID::ChangeLanguage, EventCallback::Custom(nullptr, "count", [&](const EventParam&) { ++posted; }));
  Frames(1);
  // One tap sets the language, stores it, posts a single event and refreshes the button, whose
  // name is now in Spanish and whose background is the selected one.
  button->Press();
  EXPECT_EQ(LocalizationTable::Language(), "Spanish");
  EXPECT_EQ(Preferences::Get().GetString("CurrentLanguage"), "Spanish");
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(nameText->text, "ESPAÑOL");
  EXPECT_EQ(b->GetComponent<Image>()->sprite.path, "sprites/ui/button_selected.svg");
  EXPECT_EQ(obj->getImgByLanguage()->path, "sprites/ui/flag_es.svg");
}

}  // namespace
}  // namespace mk::test
