#pragma once
// Object id → index, for the readers of a binary-formatter graph.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mk::nrbf {

// Object id → index. The formatter hands out ids counting from 1 (negated
// for value types written in place), and no file holds more objects than a
// fifth of its bytes, so a flat table covers every id a real file uses;
// anything else falls back to a hash map.
class IdMap {
 public:
  explicit IdMap(size_t inputSize) : limit_(int64_t(inputSize / 5 + 1)) {}

  bool Insert(int32_t id, uint32_t index) {
    if (id >= -limit_ && id <= limit_) {
      // Grown to the largest id seen (ids count up from 1), not to the limit.
      std::vector<uint32_t>& side = id < 0 ? negative_ : positive_;
      const size_t at = size_t(id < 0 ? -int64_t(id) : int64_t(id));
      if (at >= side.size())
        side.resize(std::min(size_t(limit_) + 1, std::max({at + 1, 2 * side.size(), size_t(256)})), 0);
      uint32_t& slot = side[at];
      if (slot != 0) return false;
      slot = index + 1;
      return true;
    }
    return sparse_.emplace(id, index).second;
  }

  // The index, or -1.
  int64_t Find(int32_t id) const {
    if (id >= -limit_ && id <= limit_) {
      const std::vector<uint32_t>& side = id < 0 ? negative_ : positive_;
      const size_t at = size_t(id < 0 ? -int64_t(id) : int64_t(id));
      const uint32_t slot = at < side.size() ? side[at] : 0;
      return slot == 0 ? -1 : int64_t(slot) - 1;
    }
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : int64_t(it->second);
  }

 private:
  int64_t limit_;
  std::vector<uint32_t> positive_, negative_;  // by id and by -id
  std::unordered_map<int32_t, uint32_t> sparse_;
};

}  // namespace mk::nrbf
