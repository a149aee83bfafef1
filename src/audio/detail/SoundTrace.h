#pragma once
// The trace's "sound" line: a sound started ("play", "loop"), a request
// dropped because that name still plays ("busy"), a stop by name ("stop").
#include <string_view>

namespace mk::detail {

inline void TraceSound(std::string_view /*op*/, std::string_view /*name*/) {}

}  // namespace mk::detail
