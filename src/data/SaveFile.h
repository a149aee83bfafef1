#pragma once
// The save file GameData.gd: one binary-formatter graph rooted at GameData,
// as the game has always written it. Reading matches members by name, so
// files of older and newer versions load: unknown members and objects are
// skipped, missing members keep their defaults, null values are accepted.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/SaveRecords.h"
#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/NrbfResult.h"

namespace mk::nrbf {

struct NrbfWriteOptions {
  // The game library's name, written in the library record and inside the
  // two list type names.
  std::string libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
};

// Decodes a save file. Fails cleanly (message with record kind and byte
// offset) on anything malformed, truncated or unsupported, and when the root
// is not a GameData. Null elements of the stage and step lists are dropped;
// so are list elements of other classes. The same stage object listed twice
// reads as one shared record. The work done is bounded by a linear function
// of the input's size; `work`, if given, is added to. Files as the formatter
// writes them are read in one pass straight into the records; any other
// shape goes through the generic graph reader (detail/SaveReadPaths.h).
Result<GameData> ReadGameData(std::span<const uint8_t> bytes, ReadWork* work = nullptr);

// Encodes `data` as the .NET formatter does: the same records, member order
// and types, object ids handed out in the same order, list capacities grown
// 0, 4, 8, 16 … with the slots past the size written as null runs.
std::vector<uint8_t> WriteGameData(const GameData& data, const NrbfWriteOptions& options = {});

}  // namespace mk::nrbf
