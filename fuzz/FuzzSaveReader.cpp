// libFuzzer entry for the save-file reader. Besides not crashing, a file that
// reads must survive our own writer: write, read, write again gives the same
// bytes (any difference means the reader and writer disagree on something).
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = mk::nrbf::ReadGameData(std::span(data, size));
  if (!read) return 0;
  const auto written = mk::nrbf::WriteGameData(read.value());
  auto again = mk::nrbf::ReadGameData(written);
  if (!again || mk::nrbf::WriteGameData(again.value()) != written) __builtin_trap();
  return 0;
}
