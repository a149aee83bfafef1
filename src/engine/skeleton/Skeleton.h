#pragma once
// One posable instance of a skeleton data set: bones with their local pose
// and world transform, slots with their current attachment and colour, the
// current skin, and the list of pictures to draw.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/skeleton/Affine2.h"
#include "engine/skeleton/SkeletonData.h"

namespace mk {

struct Bone {
  const BoneData* data = nullptr;
  float x = 0.f, y = 0.f;
  float rotation = 0.f;
  float scaleX = 1.f, scaleY = 1.f;
  // Bone space to skeleton space; valid after Skeleton::UpdateWorldTransform.
  Affine2 world;

  const std::string& Name() const { return data->name; }
  void SetToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  glm::vec4 color{1.f};
  const RegionAttachment* attachment = nullptr;  // null: nothing shown

  const std::string& Name() const { return data->name; }
  // Empty when the slot shows nothing.
  std::string_view AttachmentName() const;
};

// One picture to draw, in draw order (back to front).
struct DrawItem {
  const Slot* slot = nullptr;
  const RegionAttachment* attachment = nullptr;
  std::string_view picture;  // the attachment's resolved picture path
  // Picture space (origin at the picture's centre, y up, spanning
  // +-width/2 and +-height/2) to skeleton space.
  Affine2 transform;
  glm::vec2 size{0.f};  // width and height in picture pixels
  // Skeleton-space positions of the picture's top-left, top-right,
  // bottom-right and bottom-left corners (as seen in the picture file).
  std::array<glm::vec2, 4> corners{};
  glm::vec4 color{1.f};  // skeleton colour x slot colour x attachment colour
  BlendMode blend = BlendMode::Normal;
};

class Skeleton {
 public:
  // Starts in the setup pose with no skin (attachments come from the
  // default skin) and world transforms already computed.
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }

  std::span<Bone> Bones() { return bones_; }
  std::span<const Bone> Bones() const { return bones_; }
  std::span<Slot> Slots() { return slots_; }
  std::span<const Slot> Slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  // Null when the skeleton has no slot of that name.
  Slot* FindSlot(std::string_view name);

  // Null when no skin is set.
  const SkinData* Skin() const { return skin_; }
  // Makes `name` the current skin ("" for none). Slots that show an
  // attachment switch to the new skin's attachment of the same name where
  // there is one; call SetSlotsToSetupPose afterwards to show the skin's
  // setup attachments. Throws SkeletonError for an unknown skin.
  void SetSkin(std::string_view name);
  void SetSkin(const SkinData* skin);

  // The attachment of that name for the slot in the current skin, else in
  // the default skin; null if neither has it.
  const RegionAttachment* GetAttachment(int slot, std::string_view name) const;
  // Shows attachment `name` in the slot, or nothing when `name` is empty.
  // Throws SkeletonError for an unknown slot or attachment.
  void SetAttachment(std::string_view slot, std::string_view name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  // Setup colour and setup attachment of every slot.
  void SetSlotsToSetupPose();
  void SetSlotToSetupPose(int slot);

  // Recomputes every bone's world transform from the local poses; call it
  // after posing and before DrawList.
  void UpdateWorldTransform();

  // The visible slots' pictures, in draw order. The list is rebuilt by each
  // call into storage the skeleton reuses, so it stays valid until the next
  // call or until the skeleton goes.
  const std::vector<DrawItem>& DrawList();

  // Placement of the whole skeleton in its own space (the root bone's
  // parent), and a colour that tints every slot.
  float x = 0.f, y = 0.f;
  float scaleX = 1.f, scaleY = 1.f;
  glm::vec4 color{1.f};

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const SkinData* skin_ = nullptr;
  std::vector<DrawItem> drawList_;
};

}  // namespace mk
