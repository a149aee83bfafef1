/*
 * Builds object trees from JSON content files and caches them as templates per engine.
 * Prefabs::Load checks the cache, reads the file and hands its text to FromText, which parses it,
 * lets Build create the objects in the engine's template store, runs the deferred references and
 * destroys the tree if any error was collected. A prefab field inside a file leads back into Load,
 * so loads nest, and the loading set stops a cycle. LoadScene shares the reading and building but
 * bypasses the cache: it instantiates the tree into the live scene and drops the template.
 */
#include "engine/content/Prefab.h"

#include <filesystem>
#include <set>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"

namespace mk {

namespace {

// An engine's prefabs by path (their templates live in its template store)
// and the paths being loaded right now, to catch a prefab that holds itself.
struct PrefabCache : EngineModule {
  // Keyed by the path as the caller wrote it. An entry may outlive its object, so a Ref that has
  // become null counts as not cached and the file is loaded again.
  std::unordered_map<std::string, Ref<GameObject>> byPath;
  std::set<std::string> loading;
};

// Must list every key Build reads from an object; a key handled there but absent here would be
// reported as an unknown field.
const std::vector<std::string_view> kObjectKeys = {"name", "active", "tag", "transform", "components", "children"};
// Authored trees are a few levels deep; a file nesting objects deeper than
// this is refused with an error rather than built.
constexpr size_t kMaxObjectDepth = 1000;

void LoadTransform(const Json& j, Transform& t, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("transform: expected an object");
    return;
  }
  for (auto& [key, v] : j.items()) {
    detail::FieldScope scope(ctx, "transform." + key);
    if (key == "position") {
      // Starts from the current position because a two-number array writes only x and y, leaving z
      // as it was.
      glm::vec3 p = t.localPosition();
      FieldCodec<glm::vec3>::Load(v, p, ctx);
      t.SetLocalPosition(p);
    } else if (key == "rotation") {
      float r = 0;
      FieldCodec<float>::Load(v, r, ctx);
      t.SetLocalRotation(r);
    } else if (key == "scale") {
      glm::vec3 s = t.localScale();
      float uniform = 1.f;
      if (v.is_number()) {
        FieldCodec<float>::Load(v, uniform, ctx);
        // A single number scales all three axes, so 2 becomes (2, 2, 2).
        s = glm::vec3(uniform);
      } else {
        FieldCodec<glm::vec3>::Load(v, s, ctx);
      }
      // The vec3 codec leaves z alone for a two-number array; a scale needs 1 there, so [2, 3]
      // becomes (2, 3, 1).
      if (v.is_array() && v.size() == 2) s.z = 1;
      t.SetLocalScale(s);
    } else {
      ctx.Error("unknown field");
    }
  }
}

void LoadComponents(const Json& list, GameObject& o, LoadContext& ctx) {
  if (!list.is_array()) {
    ctx.Error("components: expected an array");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cj = list[i];
    detail::FieldScope scope(ctx, "components[" + std::to_string(i) + "]");
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error("expected an object with a \"type\"");
      continue;
    }
    std::string type = cj["type"].get<std::string>();
    const ComponentType* ct = FindComponentType(type);
    if (!ct) {
      ctx.Error("unknown component type \"" + type + "\"");
      continue;
    }
    Component* c = ct->create(o);
    // Once the type is known its name replaces "components[i]", so errors read "DragDrop.targets"
    // rather than an index. The scope still restores the outer path at the end of the iteration.
    ctx.fieldPath = type;
    if (cj.contains("enabled")) {
      if (cj["enabled"].is_boolean()) c->SetEnabled(cj["enabled"].get<bool>());
      else ctx.Error("enabled: expected true or false");
    }
    // self gives the address as the component's own type, which the field accessors cast back to
    // from void*; a Component pointer may differ from it under multiple inheritance. The two
    // reserved keys are handled above and would otherwise be unknown fields.
    LoadRecord(*ct->fields, ct->self(c), cj, ctx, {"type", "enabled"});
  }
}

// Builds the tree without recursion so a deeply nested file cannot overflow the stack.
GameObject* Build(const Json& rootJson, LoadContext& ctx, Scene& store) {
  struct Item {
    const Json* json;
    Transform* parent;
    std::string path;
    size_t depth;
  };
  std::vector<Item> stack{{&rootJson, nullptr, "", 1}};
  GameObject* root = nullptr;
  while (!stack.empty()) {
    // Moved out, not referenced, because the pushes below may reallocate the stack while item.path
    // is still in use.
    Item item = std::move(stack.back());
    stack.pop_back();
    const Json& j = *item.json;
    // Set without the root's name for now, as the root may not exist yet; a file whose top value
    // is not an object is reported at <root>.
    ctx.objectPath = item.path;
    ctx.fieldPath.clear();
    if (!j.is_object()) {
      ctx.Error("expected an object");
      continue;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (!j.contains("name") || !j["name"].is_string() || name.empty() || name.find('/') != std::string::npos)
      ctx.Error("name: expected a non-empty string without '/'");
    // Created even when the name is bad, so the rest of the object and its children are still
    // checked in the same pass; FromText discards the tree afterwards.
    GameObject* o = store.CreateObject(name, item.parent, true);
    if (!root) {
      root = o;
      ctx.SetRoot(o);
    }
    // Paths resolve from the root; errors show the root's name in front.
    const std::string& path = item.path;
    ctx.objectPath = path.empty() ? root->name() : root->name() + "/" + path;
    for (auto& [key, v] : j.items()) {
      bool known = false;
      for (auto k : kObjectKeys) known |= (k == key);
      if (!known) {
        detail::FieldScope scope(ctx, key);
        ctx.Error("unknown field");
      }
    }
    if (j.contains("active")) {
      if (j["active"].is_boolean()) o->SetActive(j["active"].get<bool>());
      else ctx.Error("active: expected true or false");
    }
    if (j.contains("tag")) {
      if (j["tag"].is_string()) o->SetTag(j["tag"].get<std::string>());
      else ctx.Error("tag: expected a string");
    }
    if (j.contains("transform")) LoadTransform(j["transform"], o->transform(), ctx);
    if (j.contains("components")) LoadComponents(j["components"], *o, ctx);
    if (j.contains("children")) {
      const Json& children = j["children"];
      if (!children.is_array()) {
        ctx.Error("children: expected an array");
      } else if (item.depth >= kMaxObjectDepth && !children.empty()) {
        ctx.Error("children: objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
      } else {
        // Pushed in reverse so children are created in file order.
        for (size_t i = children.size(); i-- > 0;) {
          const Json& c = children[i];
          // A child without a usable name is shown by its index, such as "Root/#2", so its errors
          // can still be located.
          std::string cname = c.is_object() && c.contains("name") && c["name"].is_string()
                                  ? c["name"].get<std::string>()
                                  : "#" + std::to_string(i);
          stack.push_back({&c, &o->transform(), path.empty() ? cname : path + "/" + cname, item.depth + 1});
        }
      }
    }
  }
  return root;
}

// The text of a content file, or the error line naming it.
std::optional<std::string> ReadContent(const std::string& path, std::string& error) {
  Paths::ContentFile file = Paths::ResolveContent(path);
  if (!file) {
    error = path + ": " + file.error;
    return std::nullopt;
  }
  auto text = ReadTextFile(file.path);
  if (!text) {
    error = path + ": cannot open: " + text.error().What() + " (" + file.path + ")";
    return std::nullopt;
  }
  // Moves the string out of the result instead of copying the whole file.
  return std::move(text).value();
}

}  // namespace

PrefabResult Prefabs::FromText(std::string_view text, const std::string& file) {
  PrefabResult result;
  Engine* engine = Engine::Current();
  if (!engine) {
    result.errors.push_back(file + ": no engine running");
    return result;
  }
  Json j;
  try {
    j = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    result.errors.push_back(file + ": broken JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    return result;
  } catch (const Json::exception& e) {
    // A number too large for a double is reported this way, without a position.
    result.errors.push_back(file + ": broken JSON: " + e.what());
    return result;
  }
  // The root is unknown until Build creates the first object and calls SetRoot; paths resolve to
  // null before that.
  LoadContext ctx(file, nullptr);
  Scene& store = engine->templates();
  GameObject* root = Build(j, ctx, store);
  // Runs even after build errors, so dangling references are reported together with them. It must
  // come before the errors are examined, because fixups can add more.
  ctx.RunFixups();
  result.warnings = ctx.warnings();
  if (!ctx.errors().empty()) {
    // One error rejects the whole file, so no half-built template stays in the store. The root is
    // null when the top value was not an object.
    if (root) store.DestroyImmediate(root);
    result.errors = ctx.errors();
    return result;
  }
  result.root = root;
  return result;
}

PrefabResult Prefabs::Load(const std::string& path) {
  PrefabCache* prefabs = Engine::CurrentModule<PrefabCache>();
  if (!prefabs) return {nullptr, {path + ": no engine running"}, {}};
  auto& cache = prefabs->byPath;
  if (auto it = cache.find(path); it != cache.end() && it->second) return {it->second.Get(), {}, {}};
  // If A holds B and B holds A, the inner load of A finds no cache entry yet but finds A in this
  // set, and fails instead of recursing without end.
  if (prefabs->loading.count(path)) return {nullptr, {path + ": prefab refers to itself"}, {}};
  std::string error;
  std::optional<std::string> text = ReadContent(path, error);
  if (!text) return {nullptr, {error}, {}};
  // Marked only after the text was read, so the early return above leaves nothing to undo.
  prefabs->loading.insert(path);
  PrefabResult r = FromText(*text, path);
  prefabs->loading.erase(path);
  // Failures are not cached, so a later call reads the file again.
  if (r.root) prefabs->byPath[path] = Ref<GameObject>(r.root);
  return r;
}

void Prefabs::Release(const std::string& path) {
  PrefabCache* prefabs = Engine::FindCurrentModule<PrefabCache>();
  if (!prefabs) return;
  auto& cache = prefabs->byPath;
  auto it = cache.find(path);
  if (it == cache.end()) return;
  // The Ref may already be null if the object was destroyed elsewhere; the entry is erased either
  // way, and the next Load builds a new template.
  if (GameObject* o = it->second.Get()) o->scene().Destroy(o);
  cache.erase(it);
}

GameObject* Prefabs::Instantiate(const GameObject& original, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return engine->scene().Instantiate(original, parent);
}

PrefabResult Prefabs::LoadScene(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContent(path, error);
  PrefabResult r;
  if (!text) r.errors.push_back(error);
  else r = FromText(*text, path);
  // Logged here as well as returned; Load and FromText only return their messages.
  for (auto& e : r.errors) log::Error("[Content] " + e);
  for (auto& w : r.warnings) log::Warn("[Content] " + w);
  if (!r.root) return r;
  GameObject* templ = r.root;
  // The caller gets the live copy, so the template, which was never cached, has no further use and
  // is destroyed at once.
  r.root = Instantiate(*templ, nullptr);
  templ->scene().DestroyImmediate(templ);
  return r;
}

}  // namespace mk
