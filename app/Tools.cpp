#include <cstdio>

#include "Run.h"

namespace mk::app {

int SaveDump(const std::string&) {
  std::fprintf(stderr, "makeover save dump: not available in this build\n");
  return 1;
}
int SaveWrite(const std::string&, const std::string&) {
  std::fprintf(stderr, "makeover save write: not available in this build\n");
  return 1;
}
int StagesTool(const std::string&, const std::string&, const std::vector<std::string>&) {
  std::fprintf(stderr, "makeover stages: not available in this build\n");
  return 1;
}
int Validate(const std::vector<std::string>&) {
  std::fprintf(stderr, "makeover validate: not available in this build\n");
  return 1;
}

}  // namespace mk::app
