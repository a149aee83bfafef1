#pragma once
// Reading whole files. Every file the game and its tools read goes through
// here, so a missing file, a folder where a file should be, a file that
// cannot be opened and a failing read each come back as one error value that
// names the path and what failed — never as an exception.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace mk {

enum class FileProblem : uint8_t {
  Missing,     // nothing at the path
  Folder,      // a folder where a file should be
  NotAFile,    // a device, pipe or socket
  CannotOpen,  // there, but it could not be opened (permissions, no descriptors left)
  ReadError,   // opened, but reading it failed
};

struct FileError {
  FileProblem problem = FileProblem::Missing;
  std::string path;
  int errorNumber = 0;  // errno where the system gave one, else 0

  // What failed, without the path: "is a folder, not a file".
  std::string What() const;
  // The path, then what failed: "data/Stages.json: is a folder, not a file".
  std::string Message() const;
};

// The whole file. Only regular files (or links to them) are read.
Result<std::vector<uint8_t>, FileError> ReadFile(const std::string& path);
Result<std::string, FileError> ReadTextFile(const std::string& path);

// A regular file, or a link to one, is at `path`.
bool FileExists(const std::string& path);

}  // namespace mk
