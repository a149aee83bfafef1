#pragma once
// The id a tween carries so that every tween with that id can be killed or
// completed together ("AudioSourceReal"). Made from a name, a number or an
// enum value; stored as a 64-bit hash, so carrying one costs no allocation.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace mk {

class TweenId {
 public:
  TweenId(std::string_view name) : value_(OfName(name)) {}
  TweenId(const char* name) : value_(OfName(name)) {}
  TweenId(const std::string& name) : value_(OfName(name)) {}
  template <std::integral T>
  TweenId(T number) : value_(OfNumber(static_cast<int64_t>(number))) {}
  template <class E>
  requires std::is_enum_v<E> TweenId(E value) : value_(OfNumber(static_cast<int64_t>(value))) {}

  uint64_t value() const { return value_; }
  bool operator==(const TweenId&) const = default;

 private:
  static uint64_t OfName(std::string_view name);
  static uint64_t OfNumber(int64_t number);

  uint64_t value_;
};

}  // namespace mk
