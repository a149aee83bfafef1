/*
 * Sends each message to the console, an optional log file and the registered captures, all under
 * one mutex, then copies warnings and errors to the trace. The sinks and the capture list live in
 * one shared state. The mutex is not recursive, so code that holds it must not call Write.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

#include "engine/Trace.h"

namespace mk::log {

namespace {
struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::vector<Capture*> captures;
  Level consoleLevel = Level::Info;
};

// Built on first use, so logging works even from another file's static initialiser.
State& S() {
  static State s;
  return s;
}

spdlog::level::level_enum ToSpd(Level l) {
  switch (l) {
    case Level::Debug: return spdlog::level::debug;
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// Call with the mutex held: the logger is created lazily here without a lock of its own.
spdlog::logger& Console() {
  State& s = S();
  if (!s.console) {
    s.console = std::make_shared<spdlog::logger>("makeover", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.console->set_pattern("%^%L%$ %v");
    // Lets everything through, since Write does the filtering; spdlog's default level would drop
    // debug lines.
    s.console->set_level(spdlog::level::trace);
  }
  return *s.console;
}
}  // namespace

void Write(Level level, std::string_view message) {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    // The level limits the console alone; file and captures also get Debug lines. Passing the text
    // as an argument keeps braces in it from being parsed as a format.
    if (level >= s.consoleLevel) Console().log(ToSpd(level), "{}", message);
    if (s.file) s.file->log(ToSpd(level), "{}", message);
    for (Capture* c : s.captures) c->lines_.push_back({level, std::string(message)});
  }
  if (level >= Level::Warning && Trace::On())
    Trace::Line("log").Str("level", level == Level::Warning ? "warn" : "error").Str("msg", message);
}

void OpenFile(const std::string& path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  try {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    s.file = std::make_shared<spdlog::logger>("makeover-file", sink);
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %L %v");
    s.file->set_level(spdlog::level::trace);
    // Info and above reach the file at once; debug lines may wait in the buffer.
    s.file->flush_on(spdlog::level::info);
  } catch (const std::exception& e) {
    // Goes straight to the console logger, because Write would lock the mutex already held here.
    Console().error("[Log] cannot open log file {}: {}", path, e.what());
  }
}

void CloseFile() {
  std::lock_guard lock(S().mutex);
  S().file.reset();
}

void SetConsoleLevel(Level level) {
  std::lock_guard lock(S().mutex);
  S().consoleLevel = level;
}

// Registered by address, so a capture must stay in place until its destructor removes it.
Capture::Capture() {
  std::lock_guard lock(S().mutex);
  S().captures.push_back(this);
}

Capture::~Capture() {
  std::lock_guard lock(S().mutex);
  auto& v = S().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int Capture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

int Capture::Count(std::string_view text, Level level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  }));
}

}  // namespace mk::log
