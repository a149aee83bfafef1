#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Preferences.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("mk-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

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

}  // namespace
}  // namespace mk::test
