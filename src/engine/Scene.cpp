/*
 * Keeps a tree of objects and drives their components' callbacks as objects are copied, switched
 * on or off, and destroyed. RefreshActiveState walks a tree whose activity may have changed and
 * lets RefreshComponent bring each component in line with its flags. Destruction has two stages:
 * Destroy runs the callbacks, turns handles null and queues the object, and FlushDestroyed frees
 * the memory later. Callbacks can change the tree in the middle of a walk, so these walks use
 * handles and indices, and flags are set before the calls they guard.
 */
#include "engine/Scene.h"

#include <atomic>
#include <cassert>

#include "engine/Cloning.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace mk {

namespace {
// Built on first use, so cloners can be registered during static initialization, whatever order
// the files are initialized in.
std::unordered_map<std::type_index, ComponentCloner>& Cloners() {
  static std::unordered_map<std::type_index, ComponentCloner> cloners;
  return cloners;
}

// Lists parents before their children. Children are pushed in reverse so that they come off the
// stack in sibling order. The handles let the caller notice objects destroyed while it works
// through the list.
void CollectTree(GameObject& root, std::vector<Ref<GameObject>>& out) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    out.emplace_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
}
}  // namespace

void RegisterCloner(std::type_index type, ComponentCloner cloner) { Cloners()[type] = std::move(cloner); }

const ComponentCloner* FindCloner(std::type_index type) {
  auto it = Cloners().find(type);
  return it == Cloners().end() ? nullptr : &it->second;
}

void LogComponentException(Component& c, const char* what, const char* message) {
  log::Error("[Engine] " + std::string(what) + " of " + c.TypeName() + " on " + c.gameObject().Path() +
             " threw: " + message);
}

namespace {
// One count for the process, so two scenes never share an id; the first gets 1.
std::atomic<uint64_t> scenesMade{0};
}  // namespace

Scene::Scene(bool runsCallbacks, Engine* engine)
    : runsCallbacks_(runsCallbacks), engine_(engine), id_(++scenesMade) {}

Scene::~Scene() {
  // Shut down like a scene unload: every live component is disabled and
  // destroyed with its callbacks before any memory goes.
  for (size_t i = 0; i < roots_.size(); ++i)
    if (!roots_[i]->destroyed_) Destroy(roots_[i].get());
  // These lists hold raw pointers into the tree, so they are emptied before the tree is freed.
  pendingObjects_.clear();
  pendingComponents_.clear();
  roots_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, bool active) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->activeSelf_ = active;
  if (parent) {
    assert(&parent->gameObject().scene() == this);
    raw->parent_ = &parent->gameObject();
    raw->parent_->children_.push_back(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  // Taken once parent and own flag are set. Writing it directly calls nothing, which is fine for
  // an object that has no components yet.
  raw->activeState_ = raw->activeInHierarchy();
  MarkDirty();
  return raw;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  if (original.destroyed_) {
    // Its components are already gone; a copy would be an empty shell.
    log::Warn("[Engine] Instantiate: " + original.Path() + " is destroyed");
    return nullptr;
  }
  CloneMap map;
  struct Pair {
    const GameObject* from;
    GameObject* to;
  };
  std::vector<Pair> pairs;
  // Build the copy under an inactive root so that no callback sees a half-made
  // tree, and outside `parent`, which may lie inside the original.
  GameObject* root = CreateObject(original.name(), nullptr, false);
  std::vector<std::pair<const GameObject*, GameObject*>> stack{{&original, root}};
  while (!stack.empty()) {
    auto [from, to] = stack.back();
    stack.pop_back();
    // Pairs each original with its copy, objects here and components below, so the copy step can
    // re-point references inside the tree.
    map.map[from] = to;
    to->tag_ = from->tag_;
    to->transform_.SetLocalPosition(from->transform_.localPosition());
    to->transform_.SetLocalRotation(from->transform_.localRotation());
    to->transform_.SetLocalScale(from->transform_.localScale());
    pairs.push_back({from, to});
    for (auto& child : from->children_) {
      // A destroyed child stays in the list until the next flush, so it has to be skipped.
      if (child->destroyed_) continue;
      GameObject* c = CreateObject(child->name_, &to->transform_, child->activeSelf_);
      stack.emplace_back(child.get(), c);
    }
  }
  // Components: create all first so references between them can be re-pointed.
  struct CompPair {
    const Component* from;
    Component* to;
    const ComponentCloner* cloner;
  };
  std::vector<CompPair> comps;
  for (auto& [from, to] : pairs) {
    for (auto& c : from->components_) {
      if (c->destroyed_) continue;
      const Component& comp = *c;
      const ComponentCloner* cloner = FindCloner(typeid(comp));
      if (!cloner) {
        log::Warn("[Engine] Instantiate: " + c->TypeName() + " on " + from->Path() + " cannot be copied");
        continue;
      }
      Component* copy = cloner->create(*to);
      copy->enabled_ = c->enabled_;
      map.map[c.get()] = copy;
      comps.push_back({c.get(), copy, cloner});
    }
  }
  // Runs once the map is complete, so a component can refer to one that was created after it.
  for (auto& cp : comps) cp.cloner->copy(*cp.from, *cp.to, map);
  if (parent) {
    assert(&parent->gameObject().scene() == this);
    // Under a destroyed parent the copy goes with it, never having woken.
    if (parent->gameObject().destroyed_) {
      // The returned pointer then refers to a destroyed object, whose memory lasts only until a
      // flush.
      Destroy(root);
      return root;
    }
    root->transform_.SetParent(parent, false);
  }
  // The root was inactive until now; it takes the original's own flag only when the copy is
  // complete and in place.
  root->SetActive(original.activeSelf_);
  return root;
}

void Scene::RefreshComponent(Component& c) {
  if (!runsCallbacks_) return;
  GameObject& o = *c.owner_;
  if (c.destroyed_) return;
  if (o.activeState_ && !c.awoken_) {
    // Set before the call, so a refresh started from within Awake does not run Awake again.
    c.awoken_ = true;
    Call(c, &Component::Awake, "Awake");
  }
  // Worked out after Awake, which may itself have disabled or destroyed the component; OnEnable is
  // then left out.
  bool want = !c.destroyed_ && o.activeState_ && c.enabled_ && c.awoken_;
  if (want && !c.live_) {
    c.live_ = true;
    Call(c, &Component::OnEnable, "OnEnable");
  } else if (!want && c.live_) {
    // live_ remembers that OnEnable was called, so OnDisable comes once for each OnEnable and not
    // for a component that never went live.
    c.live_ = false;
    Call(c, &Component::OnDisable, "OnDisable");
  }
}

bool Scene::ActiveInHierarchy(const GameObject& o) {
  // A stored answer holds as long as its epoch equals the scene's.
  if (o.activeEpoch_ == activityEpoch_) return o.activeCache_;
  // Climb to the nearest ancestor whose answer is current, then fill the
  // answers in on the way down: a walk over a tree asks parents first, so
  // each object costs one step.
  const GameObject* p = &o;
  // With nothing current in A/B/C, asking for C collects C, B and A and fills them in from A down.
  // Asking for a sibling of C afterwards stops at B and costs one step.
  for (; p && p->activeEpoch_ != activityEpoch_; p = p->parent_) lookupPath_.push_back(p);
  hierarchySteps_ += lookupPath_.size();
  // Running off the top means no ancestor was current, and nothing above a root can make it
  // inactive.
  bool active = p ? p->activeCache_ : true;
  for (auto it = lookupPath_.rbegin(); it != lookupPath_.rend(); ++it) {
    const GameObject* g = *it;
    active = active && g->activeSelf_ && !g->destroyed_;
    g->activeCache_ = active;
    g->activeEpoch_ = activityEpoch_;
  }
  // The path is a member reused between calls, so it must be left empty for the next one.
  lookupPath_.clear();
  return o.activeCache_;
}

void Scene::RefreshActiveState(GameObject& root) {
  if (!runsCallbacks_) return;
  std::vector<Ref<GameObject>> objects;
  CollectTree(root, objects);
  for (auto& ref : objects) {
    GameObject* o = ref.Get();
    if (!o) continue;  // destroyed by an earlier callback of this walk
    // Asked again for each object, since a callback earlier in the walk may have changed the tree.
    bool want = o->activeInHierarchy();
    if (want == o->activeState_) continue;
    o->activeState_ = want;
    if (!want) {
      // Routines stop before the components get OnDisable.
      if (Engine* e = Engine::Current())
        for (size_t i = 0; i < o->components_.size(); ++i) e->StopRoutinesOf(*o->components_[i]);
    }
    // Components may be added by these callbacks; walk by index.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      if (!ref) break;
      RefreshComponent(*o->components_[i]);
    }
  }
}

void Scene::Call(Component& c, void (Component::*fn)(), const char* what) {
  Guard(c, what, [&] { (c.*fn)(); });
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::vector<Ref<GameObject>> objects;
  CollectTree(*object, objects);
  // Flagging the root alone makes everything below it read inactive, so the refresh that follows
  // runs OnDisable across the tree before the first OnDestroy.
  object->destroyed_ = true;
  ActivityChanged();
  RefreshActiveState(*object);
  for (auto& ref : objects) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // Under the destroyed root an object reads inactive already; one a
    // callback moved out from under it changes state here.
    if (ActiveInHierarchy(*o)) ActivityChanged();
    o->destroyed_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_) continue;
      // Set before the callbacks, so destroying the same component again from one of them returns
      // at once.
      c.destroyed_ = true;
      if (Engine* e = Engine::Current()) e->StopRoutinesOf(c);
      // A component that never had Awake gets no OnDestroy either.
      if (c.awoken_ && runsCallbacks_) Call(c, &Component::OnDestroy, "OnDestroy");
      // Comes after OnDestroy, during which handles to the component still work.
      c.Kill();
      if (Engine* e = Engine::Current()) e->EndRoutinesBoundTo(c);
    }
  }
  // Objects lose their tokens only after every component is done, so an OnDestroy anywhere in the
  // tree can still reach them through handles.
  for (auto& ref : objects)
    if (GameObject* o = ref.Get()) {
      o->Kill();
      if (Engine* e = Engine::Current()) e->EndRoutinesBoundTo(*o);
    }
  // Only the top is queued; the objects below are owned by it and are freed with it.
  pendingObjects_.push_back(object);
  MarkDirty();
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  c->destroyed_ = true;
  RefreshComponent(*c);
  if (c->live_) {
    // Cleared before the call, so OnDisable cannot be triggered a second time from inside it.
    c->live_ = false;
    Call(*c, &Component::OnDisable, "OnDisable");
  }
  if (Engine* e = Engine::Current()) e->StopRoutinesOf(*c);
  if (c->awoken_ && runsCallbacks_) Call(*c, &Component::OnDestroy, "OnDestroy");
  c->Kill();
  if (Engine* e = Engine::Current()) e->EndRoutinesBoundTo(*c);
  pendingComponents_.push_back(c);
  MarkDirty();
}

void Scene::DestroyImmediate(GameObject* object) {
  Destroy(object);
  // Inside a frame or a callback, freeing now could pull memory from under
  // the caller; it then goes at the next flush like any destroy.
  if (!inFrame && callbackDepth == 0) FlushDestroyed();
}

void Scene::Detach(GameObject& o, std::unique_ptr<GameObject>& out) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &o) {
      // Moved out before the entry is erased, so the object is freed when the caller lets go of
      // it, with the list already in order.
      out = std::move(*it);
      list.erase(it);
      return;
    }
}

void Scene::FlushDestroyed() {
  if (pendingObjects_.empty() && pendingComponents_.empty()) return;
  // Before any memory goes: nothing kept from the tree as it was may be handed out.
  MarkDirty();
  // Components first: their owners may be going too, in which case they go with them.
  auto comps = std::move(pendingComponents_);
  // A moved-from vector has no guaranteed content; clearing it gives later destroys an empty list
  // to join.
  pendingComponents_.clear();
  for (Component* c : comps) {
    GameObject* o = c->owner_;
    bool ownerGoing = false;
    for (GameObject* a = o; a && !ownerGoing; a = a->parent_) ownerGoing = a->destroyed_;
    if (ownerGoing) continue;
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) {
        list.erase(it);
        break;
      }
  }
  auto objs = std::move(pendingObjects_);
  pendingObjects_.clear();
  std::vector<GameObject*> tops;
  for (GameObject* o : objs) {
    bool ancestorGoing = false;
    // If a child was destroyed and then its parent, both are queued. Only the parent is kept,
    // because freeing it frees the child and would leave the child's pointer dangling. All tops
    // are picked before any memory goes, as this climb reads the ancestors.
    for (GameObject* a = o->parent_; a && !ancestorGoing; a = a->parent_) ancestorGoing = a->destroyed_;
    if (!ancestorGoing) tops.push_back(o);
  }
  for (GameObject* o : tops) {
    std::unique_ptr<GameObject> gone;
    Detach(*o, gone);
  }
  // Destructors have run since the first call, and a list rebuilt meanwhile would be out of date.
  MarkDirty();
}

// Visits parents first and siblings in order, inactive objects included, and skips everything
// below a destroyed one. The stack holds raw pointers, so f must not free objects; returning false
// ends the walk.
void Scene::ForEachObject(const std::function<bool(GameObject&)>& f) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->destroyed_) continue;
    if (!f(*o)) return;
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    // "Menu/Panel/Button" looks for a root named Menu and then for "Panel/Button" below it. If
    // that fails, the next root of the same name is tried. Unlike the plain name search below,
    // this branch does not ask whether the root is active.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (auto& r : roots_)
      if (!r->destroyed_ && r->name_ == first)
        if (Transform* t = r->transform_.Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.name_ == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// The first match in tree order wins, and inactive objects are passed over.
GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

// Rebuilt only when the version has moved on. Components of inactive objects and disabled ones are
// in the list, so callers have to test for that. The reference is to the cache itself, which a
// later call may refill.
const std::vector<Component*>& Scene::OrderedComponents() {
  if (orderedVersion_ == version_) return ordered_;
  ordered_.clear();
  ForEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (!c->destroyed_) ordered_.push_back(c.get());
    return true;
  });
  orderedVersion_ = version_;
  return ordered_;
}

}  // namespace mk
