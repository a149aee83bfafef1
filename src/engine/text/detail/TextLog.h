#pragma once
// printf-style warnings into the game log, for the SDL_ttf error texts.
#include <cstdio>

#include "engine/Log.h"

namespace mk::detail {

template <class... A>
void LogWarnF(const char* format, A... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, args...);
  mk::log::Warn(buf);
}

}  // namespace mk::detail
