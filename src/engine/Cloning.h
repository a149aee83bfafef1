#pragma once
// How Instantiate copies components it knows only by base class: each
// component type registers a cloner (the content module does this from the
// type's field declaration), so copying follows the same fields as loading.
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace mk {

class Component;
class GameObject;
class Object;

// Maps originals to their copies; references outside the copied tree stay as they were.
struct CloneMap {
  std::unordered_map<const Object*, Object*> map;
  Object* Remap(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? const_cast<Object*>(o) : it->second;
  }
};

struct ComponentCloner {
  // Adds a default-constructed component of the same type to `target`, not yet awake.
  std::function<Component*(GameObject& target)> create;
  // Copies the declared fields, re-pointing references through the map.
  std::function<void(const Component& from, Component& to, const CloneMap& map)> copy;
};

void RegisterCloner(std::type_index type, ComponentCloner cloner);
const ComponentCloner* FindCloner(std::type_index type);

}  // namespace mk
