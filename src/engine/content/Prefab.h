#pragma once
// Prefab and scene files: one JSON format for object trees (name, active,
// tag, transform, components with their fields, children). Loading a bad
// file yields no object plus error lines naming file, object path and field.
// Every file these name (prefabs, pictures, catalogues) is read through
// Paths::ResolveContent, so none can lie outside the content roots.
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class GameObject;
class Transform;

struct PrefabResult {
  GameObject* root = nullptr;  // in the engine's template store, or the live scene for scenes
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // problems the load survived (a missing picture)
  explicit operator bool() const { return root != nullptr; }
};

class Prefabs {
 public:
  // A prefab file under content/ ("prefabs/Hint.prefab.json"), built once per
  // engine into the template store and cached by path.
  static PrefabResult Load(const std::string& path);
  // Builds from text into the template store, uncached; `file` names it in errors.
  static PrefabResult FromText(std::string_view text, const std::string& file);
  static void Release(const std::string& path);
  // Fresh objects in the live scene, lifecycle run as for any new object.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Loads a scene file and instantiates it into the live scene; errors are logged too.
  static PrefabResult LoadScene(const std::string& path);
};

}  // namespace mk
