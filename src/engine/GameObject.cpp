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
}

bool GameObject::activeInHierarchy() const {
  if (!scene_->runsCallbacks()) return false;
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  scene_->RefreshActiveState(*this);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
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
