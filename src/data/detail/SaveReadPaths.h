#pragma once
// The two ways ReadGameData reads a save file, apart so that tests and the
// fuzz target can hold them to the same results.
//
// The direct reader decodes the records straight from the bytes in one pass,
// driven by the records' member tables, and takes the shapes the formatter
// writes. On anything else (an unusual shape, a fault, a hostile file) it
// gives up and the graph reader reads the same bytes again: that one reads
// every graph and words every error, so what a file reads to and how it
// fails do not depend on which reader took it.
#include <cstdint>
#include <optional>
#include <span>

#include "data/SaveRecords.h"
#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/NrbfResult.h"

namespace mk::nrbf {

// The records, or nothing when the file is not a shape the direct reader
// takes. Its work is bounded by the input's size like the graph reader's and
// is added to `work`.
std::optional<GameData> ReadGameDataDirect(std::span<const uint8_t> bytes, ReadWork& work);

// The generic record reader, then the save mapping over its graph.
Result<GameData> ReadGameDataThroughGraph(std::span<const uint8_t> bytes, ReadWork& work);

}  // namespace mk::nrbf
