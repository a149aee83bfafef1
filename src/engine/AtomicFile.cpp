#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace mk {

namespace {

std::string Errno(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The temporary name of a write: "." + target name + "." + six characters.
bool IsTemporaryName(const std::string& name) {
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
  for (size_t i = name.size() - 6; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

void SyncFolder(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string AsideName(const std::string& path) {
  constexpr int kKept = 9;
  std::string name = path + ".bad";
  for (int i = 2; i <= kKept; ++i) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
    name = path + ".bad." + std::to_string(i);
  }
  return name;
}

std::filesystem::path FolderOf(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::string MoveAside(const std::string& path, std::string& error) {
  const std::string name = AsideName(path);
  if (std::rename(path.c_str(), name.c_str()) != 0) {
    error = Errno("cannot move " + path + " aside to " + name, errno);
    return {};
  }
  SyncFolder(FolderOf(path));
  return name;
}

std::string CopyAside(const std::string& path, std::string& error) {
  const std::string name = AsideName(path);
  std::error_code ec;
  std::filesystem::copy_file(path, name, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "cannot copy " + path + " aside to " + name + ": " + ec.message();
    return {};
  }
  SyncFolder(FolderOf(path));
  return name;
}

std::optional<std::string> WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A name of its own for every write, so that a second writer of the same
  // file never opens this one's temporary file and writes into it.
  std::string tmp;
  int fd = -1;
  // The lock tells a sweep of stale temporaries that this one's writer is
  // alive. A sweep that came between the create and the lock has removed
  // the name: then the file is made again. A file system without locks
  // gets its writes unguarded.
  for (int attempt = 0; fd < 0; ++attempt) {
    tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Errno("cannot create a temporary file for " + path, errno);
    if (::flock(fd, LOCK_EX) != 0) break;
    struct stat mine {}, named {};
    if (::fstat(fd, &mine) == 0 && ::stat(tmp.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
        mine.st_dev == named.st_dev)
      break;
    ::close(fd);
    fd = -1;
    if (attempt == 3) return "cannot keep a temporary file for " + path + ": removed while being written";
  }
  // From here on every failure removes the temporary file.
  auto fail = [&](const std::string& what, int err) {
    ::unlink(tmp.c_str());
    ::close(fd);
    return Errno(what, err);
  };
  // mkostemp makes the file private; saves and settings are ordinary files.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of " + tmp, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write " + tmp, errno);
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync " + tmp, errno);
  // Renamed while still open and locked, so no sweep takes it for a dead writer's.
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename " + tmp + " to " + path, errno);
  ::close(fd);  // the bytes are synced: a late close error changes nothing
  SyncFolder(dir);
  return std::nullopt;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(name)) continue;
    const std::string path = it->path().string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held {}, named {};
    // Locked: its writer is alive. Not the same file any more: renamed in the meantime.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev &&
        ::unlink(path.c_str()) == 0)
      removed.push_back(name);
    ::close(fd);
  }
  if (!removed.empty()) SyncFolder(dir);
  return removed;
}

std::optional<std::string> WriteFileAtomic(const std::string& path, std::string_view text) {
  return WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace mk
