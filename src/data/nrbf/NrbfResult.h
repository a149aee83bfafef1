#pragma once
// Errors of the save-file readers are values, never exceptions: a damaged or
// hostile file is an expected input, and the callers (the file store, the
// command-line tools) log the message and carry on.
#include <cstddef>
#include <string>

#include "engine/Result.h"

namespace mk::nrbf {

struct NrbfError {
  std::string message;  // names the record kind and the byte offset
  size_t offset = 0;    // where in the input the problem was found
};

template <class T, class E = NrbfError>
using Result = mk::Result<T, E>;

}  // namespace mk::nrbf
