/*
 * Builds each trace line as JSON text in memory and appends it to one file shared by all threads.
 * The Line constructor writes the head from the stored clock, the chained calls add members, and
 * the destructor hands the text to Write, which adds the closing brace. The mutex guards the file
 * handle, while the clock and the on flag are relaxed atomics, so building a line takes no lock.
 */
#include "engine/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Utf8.h"

namespace mk {

std::atomic<bool> Trace::on_{false};

namespace {
struct Sink {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::atomic<uint64_t> frame{0};
  std::atomic<double> seconds{0};
};
Sink& S() {
  static Sink s;
  return s;
}

}  // namespace

// Opening again closes the previous file first, and a failed open leaves tracing off.
bool Trace::Open(const std::string& path) {
  Sink& s = S();
  // Lines written before the next frame carry the running engine's clock, not an earlier run's.
  Engine* engine = Engine::Current();
  s.frame.store(engine ? engine->time().frameCount : 0, std::memory_order_relaxed);
  s.seconds.store(engine ? engine->time().unscaledTime : 0, std::memory_order_relaxed);
  {
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "wb");
    on_.store(s.file != nullptr, std::memory_order_relaxed);
    if (s.file) return true;
  }
  // Reported after the lock is released: the mutex is not recursive, so a logger that itself
  // writes a trace line would deadlock under it.
  log::Error("[Trace] cannot write " + path + ": " + std::strerror(errno));
  return false;
}

void Trace::Close() {
  Sink& s = S();
  std::lock_guard lock(s.mutex);
  on_.store(false, std::memory_order_relaxed);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Trace::Tick(uint64_t frame, double seconds) {
  if (!On()) return;
  S().frame.store(frame, std::memory_order_relaxed);
  S().seconds.store(seconds, std::memory_order_relaxed);
}

void Trace::Write(std::string& line) {
  Sink& s = S();
  line += "}\n";
  std::lock_guard lock(s.mutex);
  // A line begun before Close can finish after it; it is dropped here.
  if (!s.file) return;
  std::fwrite(line.data(), 1, line.size(), s.file);
  // A crash or a kill must not eat the last lines: they tell what happened.
  std::fflush(s.file);
}

// live_ is fixed here for the whole line, so turning tracing on halfway cannot produce a line
// without its head.
Trace::Line::Line(std::string_view type) : live_(On()) {
  if (!live_) return;
  char head[96];
  // Time 1.5 in frame 90 with type "step" gives {"t":1.500,"frame":90,"type":"step" and the object
  // stays open for more members.
  std::snprintf(head, sizeof head, "{\"t\":%.3f,\"frame\":%llu,\"type\":", S().seconds.load(std::memory_order_relaxed),
                static_cast<unsigned long long>(S().frame.load(std::memory_order_relaxed)));
  text_ = head;
  AppendString(text_, type);
}

Trace::Line::~Line() {
  if (live_) Write(text_);
}

// The comma needs no first-member test, since the head has already written three members.
void Trace::Line::Key(std::string_view key) {
  text_ += ',';
  AppendString(text_, key);
  text_ += ':';
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
  if (!live_) return *this;
  Key(key);
  AppendString(text_, value);
  return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, int64_t value) {
  if (!live_) return *this;
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
  if (!live_) return *this;
  Key(key);
  AppendNumber(text_, value);
  return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
  if (!live_) return *this;
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

Trace::Line& Trace::Line::Null(std::string_view key) {
  if (!live_) return *this;
  Key(key);
  text_ += "null";
  return *this;
}

Trace::Line& Trace::Line::Raw(std::string_view key, std::string_view json) {
  if (!live_) return *this;
  Key(key);
  text_ += json;
  return *this;
}

// JSON has no NaN or infinity, hence null. Nine significant digits are enough to restore any float
// exactly, but a double may be rounded: 1234567890.5 becomes 1.23456789e+09.
void Trace::AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", value);
  out += buf;
}

void Trace::AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // Decoding and encoding again replaces malformed bytes. The rest of the string is not empty
      // here, so the step is at least one byte and the loop advances.
      const Utf8Step step = DecodeUtf8(s.substr(i));
      AppendUtf8(out, step.codePoint);
      i += step.length;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace mk
