#pragma once
// The game's log. Lines start with their bracketed origin tag
// ("[SaveData] Done: …"); the engine adds nothing to the text, so tests can
// match lines exactly. Goes to stderr, the log file in the data folder, and
// any live Capture.
#include <string>
#include <string_view>
#include <vector>

namespace mk::log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) { Write(Level::Debug, m); }
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warn(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

// Adds a log file (replacing an earlier one); failures are reported on stderr only.
void OpenFile(const std::string& path);
void CloseFile();
// Lines below this level do not reach stderr (they still reach file and captures).
void SetConsoleLevel(Level level);

struct Line {
  Level level;
  std::string text;
};

// Records every line written while it lives; for tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // Number of lines containing `text` (at `level`, or any level).
  int Count(std::string_view text) const;
  int Count(std::string_view text, Level level) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  friend void Write(Level, std::string_view);
  std::vector<Line> lines_;
};

}  // namespace mk::log
