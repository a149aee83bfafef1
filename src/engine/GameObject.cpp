#include "engine/GameObject.h"

#include "engine/Component.h"
#include "engine/Scene.h"

namespace mk {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children and components go with their owner; clear tokens first so no
  // handle reads a half-destroyed object.
  Kill();
  // The subtree goes without recursion, which a deep tree would overflow:
  // every descendant level by level, then freed from the deepest end, so
  // each object still has its parent while it is freed.
  std::vector<std::unique_ptr<GameObject>> all = std::move(children_);
  children_.clear();
  for (size_t i = 0; i < all.size(); ++i) {
    auto kids = std::move(all[i]->children_);
    all[i]->children_.clear();
    for (auto& kid : kids) all.push_back(std::move(kid));
  }
  while (!all.empty()) all.pop_back();
}

bool GameObject::activeInHierarchy() const {
  if (!scene_->runsCallbacks()) return false;
  return scene_->ActiveInHierarchy(*this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  scene_->ActivityChanged();
  scene_->RefreshActiveState(*this);
}

std::string GameObject::Path() const {
  std::vector<const std::string*> names;
  size_t length = 0;
  for (const GameObject* o = this; o; o = o->parent_) {
    names.push_back(&o->name_);
    length += o->name_.size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (it != names.rbegin()) path += '/';
    path += **it;
  }
  return path;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  c->owner_ = this;
  components_.push_back(std::move(c));
  scene_->MarkDirty();
  if (scene_->runsCallbacks()) scene_->RefreshComponent(ref);
}

bool GameObject::IsLiveComponent(const Component& c) { return !c.destroyed_; }

}  // namespace mk
