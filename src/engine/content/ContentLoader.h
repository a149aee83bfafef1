#pragma once
// Loads prefabs by address on a worker thread (read and parse) and completes
// on the main thread (build into the template store). A level's address is
// its stage name, the file stem under content/levels/; other addresses are
// paths under content/.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mk {

class GameObject;

enum class ContentFailure { UnknownAddress, Broken };

class ContentLoader {
 public:
  using Completion = std::function<void(GameObject* templ)>;
  using FailureHandler = std::function<void(const std::string& address, ContentFailure kind, const std::string& message)>;

  // The file an address names, if it exists.
  static std::optional<std::string> Resolve(const std::string& address);
  // Completion runs on the main thread with the template, or null after a failure.
  static void LoadAsync(const std::string& address, Completion done);
  static void Release(const std::string& address);
  // One handler for every failure (unknown addresses reported apart from broken files).
  static void SetFailureHandler(FailureHandler handler);
  // Waits for loads still on the worker (shutdown, tests).
  static void WaitIdle();
};

}  // namespace mk
