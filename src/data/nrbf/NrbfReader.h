#pragma once
// The generic record reader: bytes of one binary-formatter graph in, a
// neutral Graph out. Knows every record kind the formatter writes for object
// graphs; rejects remoting method calls.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/nrbf/NrbfGraph.h"
#include "data/nrbf/NrbfResult.h"

namespace mk::nrbf {

// The work one read of outside bytes did, counted as it goes, so that tests
// can hold it to a linear function of the input's size.
struct ReadWork {
  size_t records = 0;  // records read
  size_t values = 0;   // member and element values made
  size_t copied = 0;   // values moved into the finished graph
  size_t visited = 0;  // values a mapping onto records looked at (the save graph's)

  size_t Total() const { return records + values + copied + visited; }
};

// Reads one graph: a SerializationHeader, records up to MessageEnd (bytes
// after it are ignored). Every malformed, truncated or unsupported input
// gives an error naming the record kind and byte offset. Memory and work are
// bounded by the input's size, whatever lengths the input claims; deep
// nesting uses no recursion. `work`, if given, is added to.
Result<Graph> ReadGraph(std::span<const uint8_t> bytes, ReadWork* work = nullptr);

}  // namespace mk::nrbf
