#pragma once
// Errors of the save-file readers are values, never exceptions: a damaged or
// hostile file is an expected input, and the callers (the file store, the
// command-line tools) log the message and carry on.
#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace mk::nrbf {

struct NrbfError {
  std::string message;  // names the record kind and the byte offset
  size_t offset = 0;    // where in the input the problem was found
};

// Value or error. Access the side that is there: value() on an error (or
// error() on a value) is a programming mistake and throws std::bad_variant_access.
template <class T, class E = NrbfError>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(E error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  const E& error() const { return std::get<1>(v_); }

  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::variant<T, E> v_;
};

}  // namespace mk::nrbf
