#pragma once
// Reads skeleton data from the documented subset of the common 2D skeleton
// JSON layout (content/skeletons/README.md). Every problem is reported as
// "file: place: what", and data is returned only when there is none.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class SkeletonData;

struct SkeletonLoadResult {
  std::shared_ptr<const SkeletonData> data;  // null when errors is not empty
  std::vector<std::string> errors;
  explicit operator bool() const { return data != nullptr; }
};

class SkeletonJson {
 public:
  // `file` names the text in messages, and picture paths are resolved
  // against its folder (so pass the path the pictures will be opened by).
  static SkeletonLoadResult Parse(std::string_view text, const std::string& file);
  // Reads and parses a file.
  static SkeletonLoadResult Load(const std::string& path);
};

}  // namespace mk
