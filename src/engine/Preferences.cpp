/*
 * Holds typed settings in a map that the constructor fills from a JSON file and that only Save
 * writes back. Get builds the store on first use, in a slot belonging to the current engine or,
 * without one, to the process. The setters change memory and mark the store dirty, and Save does
 * nothing until that mark is set. Damage in the file is logged and set aside rather than thrown,
 * so loading leaves a usable store, possibly an empty one.
 */
#include "engine/Preferences.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace mk {

namespace {
struct Store : EngineModule {
  std::unique_ptr<Preferences> prefs;
};

// Returns the slot itself, so that Get can fill it and ResetForTests can empty it. The pointer is
// null until the first Get.
std::unique_ptr<Preferences>& Instance() {
  if (Store* s = Engine::CurrentModule<Store>()) return s->prefs;
  // Tools that run no engine.
  static std::unique_ptr<Preferences> outside;
  return outside;
}

// Stores one entry of the file, or says what is wrong with it.
std::optional<std::string> Take(std::map<std::string, Preferences::Value>& values, const std::string& key,
                                const nlohmann::json& entry) {
  // The contains tests come first because reading an absent key of a const JSON object with [] is
  // undefined.
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
    return "needs a type and a value";
  const std::string type = entry["type"].get<std::string>();
  const auto& v = entry["value"];
  // The parser keeps non-negative integers as unsigned, so they are compared as such:
  // 18446744073709551615 read as int64_t would become -1 and pass the range test.
  if (type == "int" && v.is_number_integer()) {
    // Numbers beyond an int would wrap into some other setting.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int>::max()))
      return "has an int value out of range";
    values[key] = v.get<int>();
  } else if (type == "float" && v.is_number()) {
    // Whole numbers are accepted too. Reading a double first lets 1e39 be refused before the cast,
    // which is undefined beyond the float range.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
      return "has a float value out of range";
    values[key] = static_cast<float>(d);
  } else if (type == "string" && v.is_string()) {
    values[key] = v.get<std::string>();
  } else {
    // Also reached when the type is known but the value does not fit it, such as "int" with 1.5.
    return "has a bad type or value";
  }
  return std::nullopt;
}

}  // namespace

Preferences& Preferences::Get() {
  auto& p = Instance();
  if (!p) p = std::make_unique<Preferences>(Paths::Data("prefs.json"));
  return *p;
}

// Nothing is saved first, so unsaved changes are lost; references from an earlier Get dangle
// afterwards.
void Preferences::ResetForTests() { Instance().reset(); }

Preferences::Preferences(std::string path) : path_(std::move(path)) { Load(); }

void Preferences::Load() {
  auto bytes = ReadFile(path_);
  if (!bytes) {
    // No file yet is the first run. A file that is there but cannot be read
    // may still hold the player's settings: it stays as it is for this run.
    if (bytes.error().problem != FileProblem::Missing) {
      log::Error("[Prefs] " + bytes.error().Message() + "; starting empty and leaving the file alone");
      keepFile_ = true;
    }
    return;
  }
  // The last argument turns parse exceptions off: bad text gives a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::string error;
    const std::string kept = MoveAside(path_, error);
    const std::string what = j.is_discarded() ? "is not JSON" : "has no object at its top level";
    if (kept.empty())
      log::Error("[Prefs] " + path_ + " " + what + "; starting empty (" + error + ")");
    else
      log::Error("[Prefs] " + path_ + " " + what + "; moved to " + kept + ", starting empty");
    return;
  }
  // One bad entry costs only itself: the others are the player's settings.
  // The file as it was is kept aside, since the next save drops what was skipped.
  bool skipped = false;
  // Loading fills the map directly without setting dirty_, so a Save with no later change leaves
  // the file untouched.
  for (auto& [key, entry] : j.items()) {
    if (auto problem = Take(values_, key, entry)) {
      log::Warn("[Prefs] " + path_ + ": entry \"" + key + "\" " + *problem + "; skipped");
      skipped = true;
    }
  }
  if (skipped) {
    std::string error;
    const std::string kept = CopyAside(path_, error);
    if (kept.empty())
      log::Error("[Prefs] " + error);
    else
      log::Warn("[Prefs] the file as it was is kept as " + kept);
  }
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

// Types are not converted: a key holding the float 2.0 gives the fallback here, just as an int
// does in GetFloat.
int Preferences::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

// Assigning replaces the type as well as the value, and marks the store dirty even if the value is
// the same.
void Preferences::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}
void Preferences::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}
void Preferences::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}
// The |= keeps an earlier unsaved change pending when the key is absent; erasing nothing does not
// call for a save.
void Preferences::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
void Preferences::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  // Tested before keepFile_, so a run that changed nothing reports success even when the file was
  // unreadable.
  if (!dirty_) return true;
  if (keepFile_) {
    log::Warn("[Prefs] not saved: " + path_ + " could not be read at start and is kept as it is");
    return false;
  }
  // Starts as an object, since a default JSON value is null: with no settings that would write
  // "null", which Load rejects.
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value))
      j[key] = {{"type", "int"}, {"value", *i}};
    else if (auto* f = std::get_if<float>(&value))
      j[key] = {{"type", "float"}, {"value", *f}};
    else
      j[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
  }
  if (auto err = WriteFileAtomic(path_, j.dump(2))) {
    log::Error("[Prefs] cannot save: " + *err);
    return false;
  }
  // Cleared only after the write succeeded, so a failed save is tried again by the next call.
  dirty_ = false;
  return true;
}

}  // namespace mk
