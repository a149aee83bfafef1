#include "engine/Preferences.h"

#include <filesystem>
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

std::unique_ptr<Preferences>& Instance() {
  if (Store* s = Engine::CurrentModule<Store>()) return s->prefs;
  // Tools that run no engine.
  static std::unique_ptr<Preferences> outside;
  return outside;
}
}  // namespace

Preferences& Preferences::Get() {
  auto& p = Instance();
  if (!p) p = std::make_unique<Preferences>(Paths::Data("prefs.json"));
  return *p;
}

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
  try {
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end());
    if (!j.is_object()) throw std::runtime_error("top level is not an object");
    for (auto& [key, entry] : j.items()) {
      if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
        throw std::runtime_error("entry \"" + key + "\" needs a type and a value");
      const std::string type = entry["type"].get<std::string>();
      auto& v = entry["value"];
      if (type == "int" && v.is_number_integer())
        values_[key] = v.get<int>();
      else if (type == "float" && v.is_number())
        values_[key] = v.get<float>();
      else if (type == "string" && v.is_string())
        values_[key] = v.get<std::string>();
      else
        throw std::runtime_error("entry \"" + key + "\" has a bad type or value");
    }
  } catch (const std::exception& e) {
    values_.clear();
    std::string bad = path_ + ".bad";
    std::error_code ec;
    std::filesystem::rename(path_, bad, ec);
    log::Error("[Prefs] " + path_ + " is malformed (" + e.what() + "); moved to " + bad + ", starting empty");
  }
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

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
void Preferences::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) > 0; }
void Preferences::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  if (!dirty_) return true;
  if (keepFile_) {
    log::Warn("[Prefs] not saved: " + path_ + " could not be read at start and is kept as it is");
    return false;
  }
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
  dirty_ = false;
  return true;
}

}  // namespace mk
