#pragma once
// Small persistent settings under fixed keys (typed: int, float, string),
// kept in the data folder. Writes are atomic; a file that is not a JSON
// object is moved aside as ".bad" and the game starts with empty preferences;
// an entry with a bad type or value is skipped on its own, with a copy of the
// file kept aside.
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace mk {

class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;

  // The current engine's store; loaded from Paths::Data("prefs.json") on its
  // first use in that engine (without an engine, one for the process).
  static Preferences& Get();
  // Forget the loaded store (a new data folder).
  static void ResetForTests();

  explicit Preferences(std::string path);

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file if anything changed since the last save; refuses (false)
  // when the file was there at load but could not be read.
  bool Save();

  const std::string& path() const { return path_; }

 private:
  void Load();
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool keepFile_ = false;  // the file was there but unreadable: never overwritten
};

}  // namespace mk
