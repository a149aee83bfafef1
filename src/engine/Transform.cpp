/*
 * Keeps local values only and works out world values by walking the parent links on each call, so
 * moving a parent needs no update of its children. The tree is held by unique_ptr in the parent's
 * children_ or the scene's roots_, and reparenting moves that pointer between lists. Changes to
 * the tree must be announced to the scene, whose cached order and active states depend on it.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace mk {

// A point is scaled, then rotated, then moved. With position (10, 0), rotation 90 and scale 2, the
// point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
  m = glm::rotate(m, glm::radians(localRotation_), glm::vec3(0, 0, 1));
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
  glm::mat4 m = LocalMatrix();
  // Each ancestor multiplies from the left, so the nearest parent applies first and the root last.
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) m = p->transform_.LocalMatrix() * m;
  return m;
}

glm::vec3 Transform::position() const { return glm::vec3(WorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 world) {
  if (auto* p = parent())
    localPosition_ = p->InverseTransformPoint(world);
  else
    localPosition_ = world;
}

// Angles are summed without wrapping: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
  float r = localRotation_;
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) r += p->transform_.localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent() ? parent()->rotation() : 0.f);
}

// A product per axis that ignores rotation, so it is exact only while no turned object sits under
// an unevenly scaled one.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
  return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1.f)); }

// Needs an invertible world matrix, so no zero scale on this object or an ancestor.
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.f));
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* np = newParent ? &newParent->owner_ : nullptr;
  if (np == owner_.parent_) return;
  // A destroyed object reads as gone: it neither moves nor takes children.
  if (owner_.destroyed_ || (np && np->destroyed_)) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (GameObject* a = np; a; a = a->parent_)
    if (a == &owner_) return;  // would make a cycle
  Scene& scene = owner_.scene();
  // Must be read before Detach and the new parent link, which change what these walks see.
  glm::vec3 worldPos = position();
  float worldRot = rotation();
  glm::vec3 worldScale = lossyScale();

  // Owns the object while it is in neither list; without it the object would be freed.
  std::unique_ptr<GameObject> self;
  scene.Detach(owner_, self);
  if (np) {
    owner_.parent_ = np;
    np->children_.push_back(std::move(self));
  } else {
    owner_.parent_ = nullptr;
    scene.roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    // Both setters convert through parent(), so the new link has to be in place by now.
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 6 under a parent of scale 3 gives local 2. An axis where the parent's scale is 0
    // gets 0 instead of a division by zero.
    glm::vec3 ps = parent() ? parent()->lossyScale() : glm::vec3(1.f);
    localScale_ = glm::vec3(ps.x ? worldScale.x / ps.x : 0.f, ps.y ? worldScale.y / ps.y : 0.f,
                            ps.z ? worldScale.z / ps.z : 0.f);
  }
  scene.MarkDirty();
  // Comes before the refresh, which would otherwise read active states cached under the old
  // parent.
  scene.ActivityChanged();
  scene.RefreshActiveState(owner_);
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene().roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene().roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final position, after removal: moving A to 2 in A B C D gives B C A D. The
  // last valid value is therefore size - 1.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto item = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(item));
  owner_.scene().MarkDirty();
}

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this transform. Each
// part takes the first live child of that name, with no return to a later namesake if the rest
// fails.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = &owner_;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(&cur->transform_);
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const GameObject* o = &owner_; o; o = o->parent_)
    if (o == &ancestor.owner_) return true;
  return false;
}

}  // namespace mk
