#pragma once
// Position, z rotation and scale of a game object relative to its parent, and
// the hierarchy itself (the children belong to the GameObject).
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace mk {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  // Rotation about z in degrees, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  glm::vec3 lossyScale() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;

  Transform* parent() const;
  // Keeps the world position when worldPositionStays is true, as authors expect.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Finds a descendant by a slash-separated path of names ("Steps/Foundation").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  GameObject& owner_;
  glm::vec3 localPosition_{0.f};
  float localRotation_ = 0.f;
  glm::vec3 localScale_{1.f};
};

}  // namespace mk
