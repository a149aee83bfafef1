#pragma once
// JSON numbers read at the width of the field they go to: a value that does
// not fit is refused, never wrapped (2^64 - 1 read as -1) or turned into
// infinity (1e308 in a float). Used by every reader of authored numbers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>

namespace mk {

// "a string", "an integer", … for messages.
const char* JsonTypeName(const nlohmann::json& v);

template <class V>
std::optional<V> JsonInteger(const nlohmann::json& v) {
  static_assert(std::is_integral_v<V>);
  using Limits = std::numeric_limits<V>;
  // The parser keeps non-negative integers unsigned and negative ones signed.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<V>(u);
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if constexpr (std::is_unsigned_v<V>) {
      if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())) return std::nullopt;
    } else {
      if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max())) return std::nullopt;
    }
    return static_cast<V>(i);
  }
  return std::nullopt;
}

// Why JsonInteger<V> refused `v`.
template <class V>
std::string IntegerMisfit(const nlohmann::json& v) {
  if (!v.is_number()) return std::string("expected an integer, got ") + JsonTypeName(v);
  if (v.is_number_float()) return "expected an integer, got " + v.dump();
  using Limits = std::numeric_limits<V>;
  return "expected an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()) +
         ", got " + v.dump();
}

template <class V>
std::optional<V> JsonFloat(const nlohmann::json& v) {
  static_assert(std::is_floating_point_v<V>);
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) return std::nullopt;
  return static_cast<V>(d);
}

// Why JsonFloat<V> refused `v`.
template <class V>
std::string FloatMisfit(const nlohmann::json& v) {
  if (!v.is_number()) return std::string("expected a number, got ") + JsonTypeName(v);
  return v.dump() + " is out of range for a " + std::to_string(8 * sizeof(V)) + "-bit number";
}

}  // namespace mk
