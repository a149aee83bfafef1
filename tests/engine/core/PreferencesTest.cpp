#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "TestSupport.h"
#include "UnreadableFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Preferences, TypedValuesPersistAcrossLoads) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  {
    Preferences p(file);
    p.SetInt("rate", 3);
    p.SetFloat("volume", 0.5f);
    p.SetString("CurrentLanguage", "Tiếng Việt");
    p.SetInt("gone", 1);
    p.DeleteKey("gone");
    ASSERT_TRUE(p.Save());
  }
  Preferences p(file);
  EXPECT_EQ(p.GetInt("rate"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
  EXPECT_EQ(p.GetString("CurrentLanguage"), "Tiếng Việt");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("CurrentLanguage", 7), 7);  // wrong type gives the fallback
  p.DeleteAll();
  p.Save();
  EXPECT_FALSE(Preferences(file).HasKey("rate"));
}

TEST(Preferences, MalformedFileIsMovedAsideAndStoreStartsEmpty) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  std::ofstream(file) << "{\"rate\": {\"type\": \"int\", \"value\": ";
  log::Capture logs;
  Preferences p(file);
  EXPECT_FALSE(p.HasKey("rate"));
  EXPECT_TRUE(fs::exists(file + ".bad"));
  EXPECT_EQ(logs.Count("[Prefs]", log::Level::Error), 1);
  p.SetInt("rate", 1);
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(Preferences(file).GetInt("rate"), 1);
}

// One bad entry costs only itself: the player's other settings load, the
// file as it was is kept aside, and a value that would wrap is refused.
TEST(Preferences, ABadEntryIsSkippedAndTheOthersLoad) {
  struct Case {
    const char* what;
    const char* entry;
  };
  const Case cases[] = {
      {"no value", R"({"type": "int"})"},
      {"not an object", "3"},
      {"type not a string", R"({"type": 1, "value": 1})"},
      {"unknown type", R"({"type": "bool", "value": true})"},
      {"int given a string", R"({"type": "int", "value": "3"})"},
      {"int beyond 32 bits", R"({"type": "int", "value": 4294967297})"},
      {"int below 32 bits", R"({"type": "int", "value": -2147483649})"},
      {"float beyond a float", R"({"type": "float", "value": 1e300})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string file = (dir.path / "prefs.json").string();
    const std::string text = std::string(R"({"Music": {"type": "int", "value": 0}, "odd": )") + c.entry +
                             R"(, "CurrentLanguage": {"type": "string", "value": "Deutsch"}})";
    std::ofstream(file) << text;
    log::Capture logs;
    Preferences p(file);
    EXPECT_FALSE(p.HasKey("odd"));
    EXPECT_TRUE(p.HasKey("Music"));
    EXPECT_EQ(p.GetString("CurrentLanguage"), "Deutsch");
    EXPECT_EQ(logs.Count("[Prefs] " + file + ": entry \"odd\" ", log::Level::Warning), 1);
    EXPECT_EQ(ReadText(file + ".bad"), text);
    p.SetInt("rate", 2);
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(ReadText(file + ".bad"), text);
  }
}

// Damaged copies are kept under names of their own, never replacing an older one.
TEST(Preferences, EachMalformedFileIsKeptUnderANameOfItsOwn) {
  TempDir dir;
  const std::string file = (dir.path / "prefs.json").string();
  for (int i = 1; i <= 10; ++i) {
    std::ofstream(file) << "broken " << i;
    Preferences p(file);
  }
  EXPECT_EQ(ReadText(file + ".bad"), "broken 1");
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(ReadText(file + ".bad." + std::to_string(i)), "broken " + std::to_string(i));
  // Nine copies at most: the last name holds the newest.
  EXPECT_EQ(ReadText(file + ".bad.9"), "broken 10");
  EXPECT_FALSE(fs::exists(file + ".bad.10"));
}

// Settings that are there but cannot be read (no descriptors left, no
// permission) may be the player's own: the store starts empty for this run
// and never writes over them.
TEST(Preferences, AFileThatCannotBeReadIsNeverOverwritten) {
  TempDir dir;
  std::string file = (dir.path / "prefs.json").string();
  {
    Preferences p(file);
    p.SetInt("rate", 3);
    ASSERT_TRUE(p.Save());
  }
  auto text = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = text();
  log::Capture logs;
  std::unique_ptr<Preferences> p;
  WithoutReadPermission(file, [&] { p = std::make_unique<Preferences>(file); });
  EXPECT_FALSE(p->HasKey("rate"));
  EXPECT_EQ(logs.Count("[Prefs] " + file + ": cannot be opened: Permission denied", log::Level::Error), 1);
  p->SetInt("rate", 1);
  EXPECT_FALSE(p->Save());
  EXPECT_FALSE(p->Save());
  EXPECT_EQ(logs.Count("[Prefs] not saved: " + file, log::Level::Warning), 2);
  EXPECT_EQ(text(), before);
  EXPECT_FALSE(fs::exists(file + ".bad"));
  EXPECT_EQ(Preferences(file).GetInt("rate"), 3);
}

}  // namespace
}  // namespace mk::test
