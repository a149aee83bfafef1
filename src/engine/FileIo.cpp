/*
 * Loads a whole file into memory, as bytes or as text, and hands back each open, type or read
 * failure as a value. Both readers share one template, which opens the path, checks the type on
 * the open descriptor, so the file checked is the file read, then reads to the end.
 */
#include "engine/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mk {

namespace {

// Closes the descriptor on every way out of the read; build it only from a successful open.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

template <class Buffer>
Result<Buffer, FileError> Read(const std::string& path) {
  auto fail = [&](FileProblem problem, int err) { return FileError{problem, path, err}; };
  // Non-blocking so that a named pipe cannot hang the open; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int err = errno;
    return fail(err == ENOENT || err == ENOTDIR ? FileProblem::Missing : FileProblem::CannotOpen, err);
  }
  Descriptor file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(FileProblem::ReadError, errno);
  if (S_ISDIR(st.st_mode)) return fail(FileProblem::Folder, 0);
  if (!S_ISREG(st.st_mode)) return fail(FileProblem::NotAFile, 0);

  // The extra byte leaves room for the read that returns 0: a 10-byte file gets 11 bytes and ends
  // without growing.
  Buffer out;
  // The size is only a hint: the file may grow or shrink while it is read.
  out.resize(st.st_size > 0 ? size_t(st.st_size) + 1 : 4096);
  size_t used = 0;
  for (;;) {
    // Grow first: a read with no room left returns 0, which would pass for the end of the file.
    if (used == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return fail(FileProblem::ReadError, errno);
    }
    if (n == 0) break;
    used += size_t(n);
  }
  out.resize(used);
  return out;
}

}  // namespace

std::string FileError::What() const {
  const std::string reason = errorNumber != 0 ? std::string(": ") + std::strerror(errorNumber) : std::string();
  switch (problem) {
    case FileProblem::Missing: return "no such file";
    case FileProblem::Folder: return "is a folder, not a file";
    case FileProblem::NotAFile: return "is not a regular file";
    case FileProblem::CannotOpen: return "cannot be opened" + reason;
    case FileProblem::ReadError: return "cannot be read" + reason;
  }
  return "cannot be read";
}

std::string FileError::Message() const { return path + ": " + What(); }

Result<std::vector<uint8_t>, FileError> ReadFile(const std::string& path) { return Read<std::vector<uint8_t>>(path); }

Result<std::string, FileError> ReadTextFile(const std::string& path) { return Read<std::string>(path); }

// stat follows links; if it fails for whatever reason, the answer is false.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace mk
