#pragma once
// The run's trace: one JSON object per line, as things happen, each with the
// simulated time `t` (seconds, 3 decimals), the `frame` and a `type`
// ("event", "state", "step", "sound", "save", "log", and whatever later
// modules add). It is where a test, the bot or a person reads what a run did.
//
// Off by default, and then it costs one relaxed load per call site: test
// Trace::On() before building a line.
//
//   if (Trace::On()) Trace::Line("state").Str("from", "INTRO").Str("to", "IDLE").Int("step", 2);
//
// Any thread may write; lines are whole and in the order they were finished.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace mk {

class Trace {
 public:
  // Starts writing to `path` (truncated). False, with a log line, when it cannot be opened.
  static bool Open(const std::string& path);
  // Flushes and closes; later lines go nowhere.
  static void Close();
  static bool On() { return on_.load(std::memory_order_relaxed); }

  // Called by the engine when a frame's clocks advance: the `t` and `frame`
  // that lines written from now on carry.
  static void Tick(uint64_t frame, double seconds);

  // One line, written when it goes out of scope. Keys are written as given;
  // values are encoded as JSON.
  class Line {
   public:
    explicit Line(std::string_view type);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    Line& Str(std::string_view key, std::string_view value);
    Line& Int(std::string_view key, int64_t value);
    // A non-finite number is written as null.
    Line& Num(std::string_view key, double value);
    Line& Bool(std::string_view key, bool value);
    Line& Null(std::string_view key);
    // `json` must already be one encoded JSON value.
    Line& Raw(std::string_view key, std::string_view json);

   private:
    void Key(std::string_view key);
    std::string text_;
    bool live_;
  };

  // JSON string literal of `s`, quotes included; bytes that are not UTF-8 become U+FFFD.
  static void AppendString(std::string& out, std::string_view s);
  static void AppendNumber(std::string& out, double value);

 private:
  static void Write(std::string& line);
  static std::atomic<bool> on_;
};

}  // namespace mk
