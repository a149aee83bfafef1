#pragma once
// The generic record reader: bytes of one binary-formatter graph in, a
// neutral Graph out. Knows every record kind the formatter writes for object
// graphs; rejects remoting method calls.
#include <cstdint>
#include <span>

#include "data/nrbf/NrbfGraph.h"
#include "data/nrbf/NrbfResult.h"

namespace mk::nrbf {

// Reads one graph: a SerializationHeader, records up to MessageEnd (bytes
// after it are ignored). Every malformed, truncated or unsupported input
// gives an error naming the record kind and byte offset. Memory and time are
// bounded by the input's size, whatever lengths the input claims; deep
// nesting uses no recursion.
Result<Graph> ReadGraph(std::span<const uint8_t> bytes);

}  // namespace mk::nrbf
