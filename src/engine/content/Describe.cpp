/*
 * Turns parsed JSON into typed field values and keeps the registry that maps component names and
 * C++ types to their descriptions. LoadRecord pairs members of a JSON object with declared fields
 * and runs their codecs, which write the value or report through LoadContext under the current
 * file, object and field. Problems are collected rather than thrown, so one pass can report
 * several and the caller must look at errors() afterwards. References by object path wait in the
 * fixup list until RunFixups, which must run after the whole tree is built; prefab references load
 * at once.
 */
#include "engine/content/Describe.h"

#include <filesystem>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/content/Prefab.h"

namespace mk {

namespace {
struct Registry {
  std::unordered_map<std::string, ComponentType> byName;
  std::unordered_map<std::type_index, std::string> byType;
};
// A function-local static is built on first use, so a component registered from another file's
// static initialiser still finds the maps ready.
Registry& Types() {
  static Registry r;
  return r;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

namespace {
// For example "a.json", "Root/Arm" and "DragDrop.targets[2]" give "a.json: Root/Arm:
// DragDrop.targets[2]"; an empty object path shows as <root>.
std::string Place(const std::string& file, const std::string& objectPath, const std::string& fieldPath) {
  std::string where = file + ": " + (objectPath.empty() ? std::string("<root>") : objectPath);
  if (!fieldPath.empty()) where += ": " + fieldPath;
  return where;
}
}  // namespace

void LoadContext::Error(const std::string& message) {
  errors_.push_back(Place(file_, objectPath, fieldPath) + ": " + message);
}

void LoadContext::Warn(const std::string& message) {
  warnings_.push_back(Place(file_, objectPath, fieldPath) + ": " + message);
}

std::optional<std::string> LoadContext::ContentFile(const std::string& reference, std::string_view what,
                                                    bool missingIsWarning) {
  const std::string named = std::string(what) + " \"" + reference + "\"";
  Paths::ContentFile file = Paths::ResolveContent(reference);
  if (!file) {
    Error(named + " " + file.error);
    return std::nullopt;
  }
  std::error_code ec;
  // The error_code overloads do not throw: a path that cannot be examined counts as not a file,
  // and then as missing.
  if (!std::filesystem::is_regular_file(file.path, ec)) {
    const std::string why = std::filesystem::exists(file.path, ec) ? " is not a file" : " is missing";
    if (missingIsWarning) Warn(named + why);
    else Error(named + why);
  }
  // A missing file still returns its path, after the warning or error; only a reference refused by
  // ResolveContent returns nothing.
  return file.path;
}

void LoadContext::Defer(std::function<void(LoadContext&)> fixup) {
  fixups_.push_back({{objectPath, fieldPath}, std::move(fixup)});
}

void LoadContext::RunFixups() {
  // The list is moved out first, so a fixup that calls Defer appends to fixups_ and not to the
  // vector being walked.
  auto list = std::move(fixups_);
  fixups_.clear();
  for (auto& [where, fn] : list) {
    // Restores the place where the reference was read, so a dangling path is reported at its own
    // field and not at the last one loaded.
    objectPath = where.first;
    fieldPath = where.second;
    fn(*this);
  }
  objectPath.clear();
  fieldPath.clear();
}

GameObject* LoadContext::Resolve(const std::string& path) const {
  if (!root_) return nullptr;
  if (path.empty() || path == ".") return root_;
  Transform* t = root_->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

GameObject* LoadContext::LoadTemplate(const std::string& path) {
  PrefabResult r = Prefabs::Load(path);
  // These lines already name the nested file and place, so they are added without a new prefix.
  // Its errors make the referring file fail too.
  for (auto& e : r.errors) errors_.push_back(e);
  for (auto& w : r.warnings) warnings_.push_back(w);
  return r.root;
}

const char* JsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

void LoadRecord(const std::vector<FieldInfo>& fields, void* obj, const Json& value, LoadContext& ctx,
                const std::vector<std::string_view>& reserved) {
  if (!value.is_object()) {
    ctx.Error(std::string("expected an object, got ") + JsonTypeName(value));
    return;
  }
  for (auto& [key, v] : value.items()) {
    bool isReserved = false;
    for (auto r : reserved) isReserved |= (r == key);
    if (isReserved) continue;
    const FieldInfo* field = nullptr;
    // The search does not stop at a match, so of two fields with one name the later declared wins,
    // such as a derived field added after Inherit.
    for (auto& f : fields)
      if (f.name == key) field = &f;
    // Under "DragDrop" the key "targets" adds ".targets"; with no path yet the key stands alone.
    std::string part = ctx.fieldPath.empty() ? key : "." + key;
    detail::FieldScope scope(ctx, part);
    if (!field) {
      ctx.Error("unknown field");
      continue;
    }
    field->load(obj, v, ctx);
  }
}

void FieldCodec<glm::vec4>::Load(const Json& v, glm::vec4& out, LoadContext& ctx) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) {
      ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    // Alpha starts at 1 because six digits fill only three channels: "#FF8000" becomes 1, 128/255,
    // 0, 1. The result goes to out only after every digit has parsed, so a bad colour leaves the
    // field as it was.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) {
        ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
      }
      c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  if (v.is_array() && v.size() == 3) {
    LoadVec<3>(v, &out.x, ctx);
    out.w = 1;
    return;
  }
  LoadVec<4>(v, &out.x, ctx);
}

void FieldCodec<Ref<GameObject>>::Load(const Json& v, Ref<GameObject>& out, LoadContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (v.is_object() && v.contains("prefab") && v["prefab"].is_string() && v.size() == 1) {
    const std::string path = v["prefab"].get<std::string>();
    if (Paths::ContentFile file = Paths::ResolveContent(path); !file) {
      ctx.Error("prefab \"" + path + "\" " + file.error);
      return;
    }
    GameObject* t = ctx.LoadTemplate(path);
    // Adds the referring field to the report, since the errors copied by LoadTemplate name only
    // places inside the prefab.
    if (!t) ctx.Error("prefab \"" + path + "\" could not be loaded");
    out = Ref<GameObject>(t);
    return;
  }
  if (!v.is_string()) {
    ctx.Error(std::string("expected a path or {\"prefab\": path}, got ") + JsonTypeName(v));
    return;
  }
  std::string path = v.get<std::string>();
  // The field's address must stay valid until RunFixups. The vector codec keeps to this by
  // resizing before it loads its elements.
  Ref<GameObject>* target = &out;
  ctx.Defer([path, target](LoadContext& c) {
    GameObject* o = c.Resolve(path);
    if (!o) c.Error("dangling path \"" + path + "\"");
    *target = Ref<GameObject>(o);
  });
}

void RegisterComponentType(ComponentType type) {
  Types().byType.insert_or_assign(type.type, type.name);
  // Copied out because type is moved from in the same call that needs its name as the key.
  std::string name = type.name;
  Types().byName.insert_or_assign(name, std::move(type));
}

const ComponentType* FindComponentType(std::string_view name) {
  auto it = Types().byName.find(std::string(name));
  // The pointer stays valid as more types are registered, since unordered_map does not move its
  // elements on rehash.
  return it == Types().byName.end() ? nullptr : &it->second;
}

const ComponentType* FindComponentType(std::type_index type) {
  auto it = Types().byType.find(type);
  return it == Types().byType.end() ? nullptr : FindComponentType(it->second);
}

}  // namespace mk
