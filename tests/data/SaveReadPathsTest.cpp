// The direct reader either gives up or reads a file to exactly what the
// graph reader makes of it, and the formatter's own files go the direct way
// (the speed of a save read is the direct reader's).
#include <gtest/gtest.h>

#include <span>

#include "data/SaveFile.h"
#include "data/SaveTestSupport.h"
#include "data/detail/SaveReadPaths.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;

// Our writer writes a stage listed twice once, so equal bytes mean equal
// records shared alike.
void ExpectSameReadIfDirect(std::span<const uint8_t> bytes) {
  ReadWork work;
  auto direct = ReadGameDataDirect(bytes, work);
  if (!direct) return;
  auto graph = ReadGameDataThroughGraph(bytes, work);
  ASSERT_TRUE(graph.ok()) << "the direct reader took a file the graph reader refuses: " << graph.error().message;
  ASSERT_EQ(WriteGameData(*direct), WriteGameData(graph.value()));
}

TEST(SaveReadPaths, FormatterFilesAreReadDirectlyToTheGraphReadersRecords) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"fresh", "three_stages", "forty_stages", "null_run", "plain_version", "older_version",
                           "random_1", "random_2", "random_3", "random_4", "random_5", "random_6"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd"));
    ReadWork work;
    EXPECT_TRUE(ReadGameDataDirect(bytes, work).has_value());
    ExpectSameReadIfDirect(bytes);
  }
}

// Single damaged bytes move a file across every line between what the
// direct reader takes and what it leaves to the graph reader.
TEST(SaveReadPaths, DamagedFilesReadTheSameEitherWay) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"three_stages", "null_run"}) {
    SCOPED_TRACE(name);
    auto bytes = ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd"));
    for (size_t k = 0; k < bytes.size(); ++k) {
      for (uint8_t mask : {0x01, 0xff}) {
        SCOPED_TRACE(testing::Message() << "byte " << k << " ^ " << int(mask));
        bytes[k] ^= mask;
        ExpectSameReadIfDirect(bytes);
        bytes[k] ^= mask;
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace mk::test
