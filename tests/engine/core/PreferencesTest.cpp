#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestSupport.h"
#include "UnreadableFile.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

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
