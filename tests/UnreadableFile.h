#pragma once
// Making an existing file impossible to open, for the tests of what the game
// does with a save or a settings file it cannot read.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace mk::test {

// Runs `fn` while `path` has no permissions and the calling thread cannot
// override them (tests often run as root, whose capabilities would; they are
// per thread, so only this thread loses them, and only for the call): every
// open of the file fails with EACCES.
template <class Fn>
void WithoutReadPermission(const std::string& path, Fn&& fn) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  ::chmod(path.c_str(), 0);
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved[2]{};
  ::syscall(SYS_capget, &header, saved);
  __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
  reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  ::syscall(SYS_capset, &header, reduced);
  std::forward<Fn>(fn)();
  ::syscall(SYS_capset, &header, saved);
  ::chmod(path.c_str(), st.st_mode & 07777);
}

// Runs `fn` while the process can open no file at all, as when every
// descriptor is in use: each open fails with EMFILE. Keep `fn` small: the
// sanitizers' own checks need descriptors too.
template <class Fn>
void WithoutFileDescriptors(Fn&& fn) {
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free descriptor
  ::close(lowest);
  rlimit tight = saved;
  tight.rlim_cur = rlim_t(lowest);
  ::setrlimit(RLIMIT_NOFILE, &tight);
  std::forward<Fn>(fn)();
  ::setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace mk::test
