#pragma once
// The JSON form of records, driven by their member tables: the save file's
// JSON (makeover save dump / save write) and the catalogue files under
// content/data. Every member is written under its own name; reading takes
// members in any order, leaves absent ones at their defaults, and reports
// every problem with its path ("list[2].level"): a wrong type, a number that
// does not fit its field, an unknown member.
//
// Include only from .cpp files: it pulls in the JSON library.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/SaveRecords.h"
#include "data/detail/RecordMembers.h"

namespace mk::detail {

// How a document is read.
enum class JsonForm : uint8_t {
  // The save file's JSON: enumerations as numbers only, and null list
  // elements dropped, as when reading a save file.
  Save,
  // Authored catalogues: enumeration values by name as well, and a null list
  // element is a problem.
  Catalogue,
};

struct JsonProblem {
  std::string path;  // "list[2].level"; empty for the document itself
  std::string what;

  std::string ToString() const { return (path.empty() ? std::string("<root>") : path) + ": " + what; }
};

template <class Json, class T>
Json ValueToJson(const T& v);

// Every member of the record in table order.
template <class Json, class R>
Json RecordToJson(const R& record) {
  Json out = Json::object();
  ForEachMember<R>(
      [&](std::string_view name, auto member) { out[std::string(name)] = ValueToJson<Json>(record.*member); });
  return out;
}

template <class Json, class T>
Json ValueToJson(const T& v) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(v);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    return v ? ValueToJson<Json>(*v) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(ValueToJson<Json>(e));
    return out;
  } else {
    static_assert(Record<T>, "a stored member is a number, flag, string, enum, record or list");
    return RecordToJson<Json>(v);
  }
}

template <class Json>
class JsonRecordReader {
 public:
  explicit JsonRecordReader(JsonForm form) : form_(form) {}

  // Reads `json` into `out` (whose defaults stand for absent members).
  template <class R>
  void Read(const Json& json, R& out) {
    Object(json, out, "");
  }

  const std::vector<JsonProblem>& problems() const { return problems_; }

 private:
  JsonForm form_;
  std::vector<JsonProblem> problems_;

  void Problem(const std::string& path, std::string what) { problems_.push_back({path, std::move(what)}); }
  void Expected(const std::string& path, const std::string& what, bool orNull) {
    Problem(path, "expected " + what + (orNull ? " or null" : ""));
  }

  template <class R>
  void Object(const Json& json, R& out, const std::string& path) {
    if (!json.is_object()) return Expected(path, "an object", false);
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string at = path.empty() ? it.key() : path + "." + it.key();
      const int index = MemberIndex<R>(it.key());
      if (index < 0) {
        Problem(at, "unknown field");
        continue;
      }
      VisitMember<R>(index, [&](auto member) { Value(it.value(), out.*member, at, false); });
    }
  }

  bool Int(const Json& v, int32_t& out, const std::string& path, bool orNull) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    if (v.is_number_unsigned()) {
      const auto u = v.template get<uint64_t>();
      if (u <= uint64_t(kMax)) {
        out = int32_t(u);
        return true;
      }
      Problem(path, "out of range for a 32-bit integer: " + std::to_string(u));
      return false;
    }
    if (v.is_number_integer()) {
      const auto i = v.template get<int64_t>();
      if (i >= kMin && i <= kMax) {
        out = int32_t(i);
        return true;
      }
      Problem(path, "out of range for a 32-bit integer: " + std::to_string(i));
      return false;
    }
    Expected(path, "an integer", orNull);
    return false;
  }

  void Float(const Json& v, float& out, const std::string& path, bool orNull) {
    if (!v.is_number()) return Expected(path, "a number", orNull);
    const double d = v.template get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
      return Problem(path, "out of range for a 32-bit float: " + v.dump());
    out = float(d);
  }

  template <class T>
  void Value(const Json& v, T& out, const std::string& path, bool orNull) {
    if constexpr (std::is_same_v<T, bool>) {
      if (v.is_boolean()) out = v.template get<bool>();
      else Problem(path, "expected true or false");
    } else if constexpr (std::is_same_v<T, int32_t>) {
      Int(v, out, path, orNull);
    } else if constexpr (std::is_same_v<T, float>) {
      Float(v, out, path, orNull);
    } else if constexpr (std::is_enum_v<T>) {
      if (form_ == JsonForm::Catalogue && v.is_string()) {
        const auto name = v.template get<std::string>();
        if (auto e = EnumTraits<T>::FromName(name)) out = *e;
        else Problem(path, "unknown " + std::string(EnumTraits<T>::kWhat) + " \"" + name + "\"");
        return;
      }
      int32_t raw = 0;
      if (Int(v, raw, path, orNull)) out = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (v.is_string()) out = v.template get<std::string>();
      else Expected(path, "a string", orNull);
    } else if constexpr (IsOptional<T>::value) {
      if (v.is_null()) {
        out.reset();
        return;
      }
      typename T::value_type inner{};
      const size_t before = problems_.size();
      Value(v, inner, path, true);
      if (problems_.size() == before) out = std::move(inner);
    } else if constexpr (IsSharedPtr<T>::value) {
      if (v.is_null()) {
        out = nullptr;
        return;
      }
      auto record = std::make_shared<typename IsSharedPtr<T>::Element>();
      Object(v, *record, path);
      out = std::move(record);
    } else if constexpr (IsVector<T>::value) {
      if (!v.is_array()) return Expected(path, "an array", orNull);
      T list;
      for (size_t k = 0; k < v.size(); ++k) {
        const std::string at = path + "[" + std::to_string(k) + "]";
        if (v[k].is_null()) {
          if (form_ == JsonForm::Catalogue) Expected(at, "an object", false);
          continue;
        }
        typename T::value_type element{};
        Value(v[k], element, at, false);
        list.push_back(std::move(element));
      }
      out = std::move(list);
    } else {
      static_assert(Record<T>, "a stored member is a number, flag, string, enum, record or list");
      Object(v, out, path);
    }
  }
};

// A catalogue file's text as a record; null, with every problem added to
// `errors` as "<file>: <path>: <what>", when it does not fit.
template <class R>
std::shared_ptr<R> CatalogueFromJsonText(const std::string& text, const std::string& file,
                                         std::vector<std::string>& errors) {
  using Json = nlohmann::ordered_json;
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    errors.push_back(file + ": <root>: not valid JSON");
    return nullptr;
  }
  auto record = std::make_shared<R>();
  JsonRecordReader<Json> reader(JsonForm::Catalogue);
  reader.Read(root, *record);
  for (const JsonProblem& p : reader.problems()) errors.push_back(file + ": " + p.ToString());
  return reader.problems().empty() ? record : nullptr;
}

}  // namespace mk::detail
