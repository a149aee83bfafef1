#pragma once
// The error raised when a caller asks a skeleton for something its data does
// not have (an animation, skin, slot or attachment name). Callers that play
// authored content catch it and log its text.
#include <stdexcept>

namespace mk {

class SkeletonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mk
