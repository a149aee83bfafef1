// Every save fixture written by the .NET formatter reads to exactly the JSON
// beside it, and our own writer reproduces what it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "data/SaveTestSupport.h"

namespace mk::test {
namespace {

using nrbf::GameDataToJson;
using nrbf::ReadGameData;
using nrbf::WriteGameData;

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  // Listed while the tests are registered: a missing folder lists none
  // (SharedFixtures.FolderIsPresent reports it) rather than aborting.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(SaveFixtureDir(), ec)) {
    auto json = e.path();
    if (e.path().extension() == ".gd" && std::filesystem::exists(json.replace_extension(".json")))
      names.push_back(e.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SaveFixture : public testing::TestWithParam<std::string> {
 protected:
  std::vector<uint8_t> bytes = ReadBytes(SaveFixtureDir() / (GetParam() + ".gd"));
  nlohmann::json expected = nlohmann::json::parse(ReadText(SaveFixtureDir() / (GetParam() + ".json")));
};

TEST_P(SaveFixture, ReadsToItsJson) {
  auto data = ReadGameData(bytes);
  ASSERT_TRUE(data.ok()) << data.error().message;
  EXPECT_EQ(GameDataToJson(data.value()), expected);
}

TEST_P(SaveFixture, WrittenGraphReadsBackTheSame) {
  auto data = ReadGameData(bytes);
  ASSERT_TRUE(data.ok()) << data.error().message;
  const auto written = WriteGameData(data.value());
  auto again = ReadGameData(written);
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_EQ(GameDataToJson(again.value()), expected);
}

// What a save over a longer earlier file leaves behind: the old tail after
// MessageEnd must not matter.
TEST_P(SaveFixture, BytesAfterMessageEndAreIgnored) {
  auto padded = bytes;
  padded.insert(padded.end(), bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 300));
  auto data = ReadGameData(padded);
  ASSERT_TRUE(data.ok()) << data.error().message;
  EXPECT_EQ(GameDataToJson(data.value()), expected);
}

INSTANTIATE_TEST_SUITE_P(Nrbf, SaveFixture, testing::ValuesIn(FixtureNames()),
                         [](const auto& test) { return test.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SaveFixture);

TEST(NrbfFixtures, AllAreFound) {
  MK_REQUIRE_SHARED_FIXTURES();
  EXPECT_GE(FixtureNames().size(), 13u);
}

// Graphs the game itself produces (lists grown by adding, name and id one
// string) come out byte for byte as the .NET formatter wrote them.
TEST(NrbfFixtures, WriterReproducesFormatterOutputExactly) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"fresh", "three_stages", "plain_version", "forty_stages"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd"));
    auto data = ReadGameData(bytes);
    ASSERT_TRUE(data.ok()) << data.error().message;
    const auto written = WriteGameData(data.value());
    ASSERT_EQ(written.size(), bytes.size());
    const auto diff = std::mismatch(written.begin(), written.end(), bytes.begin());
    EXPECT_TRUE(diff.first == written.end()) << "first difference at byte " << (diff.first - written.begin());
  }
}

// A later version's file is today's graph with extra members: once read and
// written again it is exactly the file today's classes write.
TEST(NrbfFixtures, NewerVersionRewritesAsTodaysFile) {
  MK_REQUIRE_SHARED_FIXTURES();
  auto data = ReadGameData(ReadBytes(SaveFixtureDir() / "newer_version.gd"));
  ASSERT_TRUE(data.ok()) << data.error().message;
  EXPECT_EQ(WriteGameData(data.value()), ReadBytes(SaveFixtureDir() / "plain_version.gd"));
}

TEST(NrbfFixtures, RootOfAnotherClassFailsCleanly) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"root_is_list", "root_is_user"}) {
    SCOPED_TRACE(name);
    auto data = ReadGameData(ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd")));
    ASSERT_FALSE(data.ok());
    EXPECT_NE(data.error().message.find("not GameData"), std::string::npos) << data.error().message;
  }
}

}  // namespace
}  // namespace mk::test
