#pragma once
// Field declarations and the codecs that load, validate and copy each field
// type. Include only from .cpp files: it pulls in the JSON library.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Cloning.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/content/JsonNumber.h"

namespace mk {

using Json = nlohmann::json;

// Everything a codec needs while one file is being loaded.
class LoadContext {
 public:
  LoadContext(std::string file, GameObject* root) : file_(std::move(file)), root_(root) {}

  // Error at the current object and field: the file does not load.
  void Error(const std::string& message);
  // A problem at the current object and field that loading survives (a
  // missing picture draws as a placeholder); `makeover validate` reports it.
  void Warn(const std::string& message);
  const std::string& file() const { return file_; }
  GameObject* root() const { return root_; }
  void SetRoot(GameObject* r) { root_ = r; }
  std::string objectPath;  // path of the object being loaded, from the file root
  std::string fieldPath;   // "DragDrop.targets[2]"
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // References are resolved once the whole tree exists.
  void Defer(std::function<void(LoadContext&)> fixup);
  void RunFixups();
  // Resolves a path from the file root ("" or "." is the root itself).
  GameObject* Resolve(const std::string& path) const;
  // Loads (once) a prefab file used as a template field.
  GameObject* LoadTemplate(const std::string& path);
  // A file the current field names (`what`: "picture", "prefab", …), through
  // the content folder's one gate (Paths::ResolveContent): the file to open,
  // or nothing after an error here when the reference may not be read. A
  // file that is not there is a warning when `missingIsWarning`, else an error.
  std::optional<std::string> ContentFile(const std::string& reference, std::string_view what,
                                         bool missingIsWarning = false);

 private:
  std::string file_;
  GameObject* root_;
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  std::vector<std::pair<std::pair<std::string, std::string>, std::function<void(LoadContext&)>>> fixups_;
};

// Codec for one value type. Specialise for new field types (another library
// may add its asset types, e.g. Sprite or AudioClip).
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
concept HasDescribe = requires(Fields<V>& f) { V::Describe(f); };

// Enumerations may provide names: specialise EnumNames<E> with a
// `static std::vector<std::pair<std::string_view, E>> Get()`. Without one
// they load from integers.
template <class E>
struct EnumNames;
template <class E>
concept HasEnumNames = requires { EnumNames<E>::Get(); };

struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const Json& value, LoadContext& ctx)> load;
  std::function<void(const void* from, void* to, const CloneMap& map)> copy;
};

template <class T>
class Fields {
 public:
  template <class V>
  Fields& Field(std::string name, V T::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.load = [member](void* obj, const Json& value, LoadContext& ctx) {
      FieldCodec<V>::Load(value, static_cast<T*>(obj)->*member, ctx);
    };
    info.copy = [member](const void* from, void* to, const CloneMap& map) {
      FieldCodec<V>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, map);
    };
    list_.push_back(std::move(info));
    return *this;
  }
  // Fields of a base class, declared by the base's own Describe.
  template <class Base>
  Fields& Inherit() {
    Fields<Base> base;
    Base::Describe(base);
    for (auto& f : base.list()) list_.push_back(f);
    return *this;
  }
  const std::vector<FieldInfo>& list() const { return list_; }
  std::vector<FieldInfo>& list() { return list_; }

 private:
  std::vector<FieldInfo> list_;
};

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    Fields<T> f;
    T::Describe(f);
    return f.list();
  }();
  return fields;
}

// Loads every member of a JSON object into a record through its field list;
// unknown members are errors.
void LoadRecord(const std::vector<FieldInfo>& fields, void* obj, const Json& value, LoadContext& ctx,
                const std::vector<std::string_view>& reserved = {});
const char* JsonTypeName(const Json& v);

namespace detail {
struct FieldScope {
  FieldScope(LoadContext& context, const std::string& part) : ctx(context), saved(context.fieldPath) {
    ctx.fieldPath += part;
  }
  ~FieldScope() { ctx.fieldPath = saved; }
  LoadContext& ctx;
  std::string saved;
};
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Load(const Json& v, bool& out, LoadContext& ctx) {
    if (v.is_boolean()) out = v.get<bool>();
    else ctx.Error(std::string("expected true or false, got ") + JsonTypeName(v));
  }
  static void Copy(const bool& a, bool& b, const CloneMap&) { b = a; }
};

// Integers are read at their field's width: a value that does not fit (a
// negative for an unsigned field, 2^32 for a 32-bit one, a fraction) is an
// error, never a wrapped number.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
  static void Load(const Json& v, V& out, LoadContext& ctx) {
    if (auto n = JsonInteger<V>(v)) out = *n;
    else ctx.Error(IntegerMisfit<V>(v));
  }
  static void Copy(const V& a, V& b, const CloneMap&) { b = a; }
};

// Floats: any JSON number that fits the field's type (1e308 does not fit a float).
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
  static void Load(const Json& v, V& out, LoadContext& ctx) {
    if (auto n = JsonFloat<V>(v)) out = *n;
    else ctx.Error(FloatMisfit<V>(v));
  }
  static void Copy(const V& a, V& b, const CloneMap&) { b = a; }
};

template <>
struct FieldCodec<std::string> {
  static void Load(const Json& v, std::string& out, LoadContext& ctx) {
    if (v.is_string()) out = v.get<std::string>();
    else ctx.Error(std::string("expected a string, got ") + JsonTypeName(v));
  }
  static void Copy(const std::string& a, std::string& b, const CloneMap&) { b = a; }
};

template <int N>
void LoadVec(const Json& v, float* out, LoadContext& ctx) {
  if (!v.is_array() || v.size() != N) {
    ctx.Error("expected an array of " + std::to_string(N) + " numbers");
    return;
  }
  for (int i = 0; i < N; ++i) {
    const Json& n = v[static_cast<size_t>(i)];
    if (!n.is_number()) {
      ctx.Error("expected an array of " + std::to_string(N) + " numbers");
      return;
    }
    auto f = JsonFloat<float>(n);
    if (!f) {
      ctx.Error("[" + std::to_string(i) + "]: " + FloatMisfit<float>(n));
      return;
    }
    out[i] = *f;
  }
}

template <>
struct FieldCodec<glm::vec2> {
  static void Load(const Json& v, glm::vec2& out, LoadContext& ctx) { LoadVec<2>(v, &out.x, ctx); }
  static void Copy(const glm::vec2& a, glm::vec2& b, const CloneMap&) { b = a; }
};
template <>
struct FieldCodec<glm::vec3> {
  static void Load(const Json& v, glm::vec3& out, LoadContext& ctx) {
    if (v.is_array() && v.size() == 2) {
      LoadVec<2>(v, &out.x, ctx);  // z defaults to 0 for 2D content
      return;
    }
    LoadVec<3>(v, &out.x, ctx);
  }
  static void Copy(const glm::vec3& a, glm::vec3& b, const CloneMap&) { b = a; }
};
// Colours: [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> {
  static void Load(const Json& v, glm::vec4& out, LoadContext& ctx);
  static void Copy(const glm::vec4& a, glm::vec4& b, const CloneMap&) { b = a; }
};

// An enumeration with names takes a name or the number of a named value;
// one without takes any number its underlying type holds.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(const Json& v, E& out, LoadContext& ctx) {
    if (v.is_number()) {
      using U = std::underlying_type_t<E>;
      auto n = JsonInteger<U>(v);
      if (!n) {
        ctx.Error(IntegerMisfit<U>(v));
        return;
      }
      if constexpr (HasEnumNames<E>) {
        bool named = false;
        for (auto& [name, value] : EnumNames<E>::Get()) named |= (static_cast<U>(value) == *n);
        if (!named) {
          ctx.Error("no value is numbered " + std::to_string(*n));
          return;
        }
      }
      out = static_cast<E>(*n);
      return;
    }
    if constexpr (HasEnumNames<E>) {
      if (v.is_string()) {
        for (auto& [name, value] : EnumNames<E>::Get())
          if (name == v.get<std::string>()) {
            out = value;
            return;
          }
        ctx.Error("unknown value \"" + v.get<std::string>() + "\"");
        return;
      }
    }
    ctx.Error(std::string("expected an enumeration value, got ") + JsonTypeName(v));
  }
  static void Copy(const E& a, E& b, const CloneMap&) { b = a; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Load(const Json& v, std::vector<V>& out, LoadContext& ctx) {
    if (!v.is_array()) {
      ctx.Error(std::string("expected an array, got ") + JsonTypeName(v));
      return;
    }
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      detail::FieldScope scope(ctx, "[" + std::to_string(i) + "]");
      FieldCodec<V>::Load(v[i], out[i], ctx);
    }
  }
  static void Copy(const std::vector<V>& a, std::vector<V>& b, const CloneMap& map) {
    b.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) FieldCodec<V>::Copy(a[i], b[i], map);
  }
};

template <class V>
struct FieldCodec<std::optional<V>> {
  static void Load(const Json& v, std::optional<V>& out, LoadContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    out.emplace();
    FieldCodec<V>::Load(v, *out, ctx);
  }
  static void Copy(const std::optional<V>& a, std::optional<V>& b, const CloneMap& map) {
    if (!a) {
      b.reset();
      return;
    }
    if (!b) b.emplace();
    FieldCodec<V>::Copy(*a, *b, map);
  }
};

// Plain records (structs with a Describe): a JSON object of their fields.
template <class V>
struct FieldCodec<V, std::enable_if_t<HasDescribe<V> && !std::is_base_of_v<Object, V>>> {
  static void Load(const Json& v, V& out, LoadContext& ctx) { LoadRecord(FieldsOf<V>(), &out, v, ctx); }
  static void Copy(const V& a, V& b, const CloneMap& map) {
    for (auto& f : FieldsOf<V>()) f.copy(&a, &b, map);
  }
};

// References to objects of the same file, by path from its root, or to a
// prefab used as a template: {"prefab": "prefabs/Hint.prefab.json"}.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void Load(const Json& v, Ref<GameObject>& out, LoadContext& ctx);
  static void Copy(const Ref<GameObject>& a, Ref<GameObject>& b, const CloneMap& map) {
    b = Ref<GameObject>(static_cast<GameObject*>(map.Remap(a.Get())));
  }
};

// A reference to a component: the path of its object; the first component
// of the field's type on that object is taken.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Load(const Json& v, Ref<C>& out, LoadContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) {
      ctx.Error(std::string("expected a path to an object, got ") + JsonTypeName(v));
      return;
    }
    std::string path = v.get<std::string>();
    Ref<C>* target = &out;
    // The field lives in a component that outlives loading; capture by address.
    ctx.Defer([path, target](LoadContext& c) {
      GameObject* o = c.Resolve(path);
      if (!o) {
        c.Error("dangling path \"" + path + "\"");
        return;
      }
      C* comp = o->GetComponent<C>();
      if (!comp) {
        c.Error("object \"" + path + "\" has no component of the field's type");
        return;
      }
      *target = Ref<C>(comp);
    });
  }
  static void Copy(const Ref<C>& a, Ref<C>& b, const CloneMap& map) {
    b = Ref<C>(static_cast<C*>(static_cast<Component*>(map.Remap(a.Get()))));
  }
};

// Registry of component types by the name content files use.
struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<Component*(GameObject&)> create;
  const std::vector<FieldInfo>* fields;
  // The address field accessors expect: the component as its own type.
  void* (*self)(Component*);
};

void RegisterComponentType(ComponentType type);
const ComponentType* FindComponentType(std::string_view name);
const ComponentType* FindComponentType(std::type_index type);

template <class T>
void RegisterComponent(std::string name) {
  ComponentType t{std::move(name), typeid(T), [](GameObject& o) -> Component* { return o.AddComponent<T>(); },
                  &FieldsOf<T>(), [](Component* c) -> void* { return static_cast<T*>(c); }};
  RegisterComponentType(t);
  RegisterCloner(typeid(T), ComponentCloner{t.create, [](const Component& from, Component& to, const CloneMap& map) {
                                              const T* a = static_cast<const T*>(&from);
                                              T* b = static_cast<T*>(&to);
                                              for (auto& f : FieldsOf<T>()) f.copy(a, b, map);
                                            }});
}

}  // namespace mk
