#pragma once
// Logging and assertion wrappers for general use.
#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace mk {

class Object;

// The engine's general exception, raised by failed assertions.
class EngineException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Common {
 public:
  static void Log(std::string_view message);
  template <class... A>
  static void Log(fmt::format_string<A...> format, A&&... args) {
    Log(std::string_view(fmt::format(format, std::forward<A>(args)...)));
  }
  static void LogWarning(std::string_view message, const Object* context);
  template <class... A>
  static void LogWarning(const Object* context, fmt::format_string<A...> format, A&&... args) {
    LogWarning(std::string_view(fmt::format(format, std::forward<A>(args)...)), context);
  }
  // Logs a warning only when the condition is false.
  static void Warning(bool condition, std::string_view message, const Object* context = nullptr);
  template <class... A>
  static void Warning(bool condition, const Object* context, fmt::format_string<A...> format, A&&... args) {
    if (!condition) LogWarning(std::string_view(fmt::format(format, std::forward<A>(args)...)), context);
  }
  // Raises EngineException when the condition is false.
  static void Assert(bool condition);
  static void Assert(bool condition, std::string_view message);
  template <class A0, class... A>
  static void Assert(bool condition, fmt::format_string<A0, A...> format, A0&& a0, A&&... args) {
    if (!condition) throw EngineException(fmt::format(format, std::forward<A0>(a0), std::forward<A>(args)...));
  }
};

}  // namespace mk
