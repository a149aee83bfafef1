// libFuzzer entry for the save-file reader. Besides not crashing, a file that
// reads must survive our own writer: write, read, write again gives the same
// bytes (any difference means the reader and writer disagree on something).
// A file the direct reader takes must read the same through the graph reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/SaveFile.h"
#include "data/detail/SaveReadPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = mk::nrbf::ReadGameData(std::span(data, size));
  if (!read) return 0;
  const auto written = mk::nrbf::WriteGameData(read.value());
  auto again = mk::nrbf::ReadGameData(written);
  if (!again || mk::nrbf::WriteGameData(again.value()) != written) __builtin_trap();
  mk::nrbf::ReadWork work;
  if (auto direct = mk::nrbf::ReadGameDataDirect(std::span(data, size), work)) {
    auto graph = mk::nrbf::ReadGameDataThroughGraph(std::span(data, size), work);
    if (!graph || mk::nrbf::WriteGameData(graph.value()) != mk::nrbf::WriteGameData(*direct)) __builtin_trap();
  }
  return 0;
}
