#pragma once
// The trace's "sound" line: a sound started ("play", "loop"), a request
// dropped because that name still plays ("busy"), a stop by name ("stop").
#include <string_view>

#include "engine/Trace.h"

namespace mk::detail {

inline void TraceSound(std::string_view op, std::string_view name) {
  if (Trace::On()) Trace::Line("sound").Str("op", op).Str("name", name);
}

}  // namespace mk::detail
