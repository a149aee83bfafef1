#pragma once
// Loads prefabs by address on a worker thread (read and parse) and completes
// on the main thread (build into the template store). A level's address is
// its stage name, the file stem under content/levels/; other addresses are
// paths under content/. What it loaded, its failure handler and its loads
// in flight belong to the current engine.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace mk {

class GameObject;
class Object;

enum class ContentFailure { UnknownAddress, Broken };

class ContentLoader {
 public:
  using Completion = std::function<void(GameObject* templ)>;
  using FailureHandler = std::function<void(const std::string& address, ContentFailure kind, const std::string& message)>;

  // The file an address names, if it exists.
  static std::optional<std::string> Resolve(const std::string& address);
  // Loads `address` for `requester`. `done` runs on the main thread with the
  // template, or null after a failure, and only while `requester` lives: a
  // completion whose requester is gone is dropped quietly. The loader keeps
  // each template under its address (a later load of it completes with the
  // same one) until Release or the engine's end.
  static void LoadAsync(const Object& requester, const std::string& address, Completion done);
  // Destroys the template kept under `address` (and the prefab cached by that path).
  static void Release(const std::string& address);
  // One handler for every failure (unknown addresses reported apart from broken files).
  static void SetFailureHandler(FailureHandler handler);
  // Waits for the current engine's loads still on the worker (shutdown, tests).
  static void WaitIdle();
};

}  // namespace mk
