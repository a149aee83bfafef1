/*
 * Holds the changeable pose on top of shared, constant skeleton data and turns it into a list of
 * placed pictures. Bones and slots keep the order of the data, so an index means the same in both.
 * Animations or callers change local values and attachments, UpdateWorldTransform derives the
 * bones' world transforms from them, and DrawList combines those with the attachments. Skipping
 * the middle step draws the slots at their previous bone positions.
 */
#include "engine/skeleton/Skeleton.h"

#include <string>

#include "engine/skeleton/SkeletonError.h"

namespace mk {

void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

std::string_view Slot::AttachmentName() const {
  return attachment == nullptr ? std::string_view() : std::string_view(attachment->name);
}

// Bones and slots point into the vectors of the data, which data_ keeps alive; those vectors must
// not change while the skeleton exists.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (data_ == nullptr) throw SkeletonError("a skeleton needs skeleton data");
  bones_.reserve(data_->bones.size());
  for (const BoneData& bone : data_->bones) {
    Bone b;
    b.data = &bone;
    bones_.push_back(b);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& slot : data_->slots) {
    Slot s;
    s.data = &slot;
    slots_.push_back(s);
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  for (Bone& bone : bones_) {
    if (bone.Name() == name) return &bone;
  }
  return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
  for (Slot& slot : slots_) {
    if (slot.Name() == name) return &slot;
  }
  return nullptr;
}

void Skeleton::SetSkin(std::string_view name) {
  if (name.empty()) {
    SetSkin(static_cast<const SkinData*>(nullptr));
    return;
  }
  const SkinData* skin = data_->FindSkin(name);
  if (skin == nullptr) throw SkeletonError(data_->file + ": no skin \"" + std::string(name) + "\"");
  SetSkin(skin);
}

void Skeleton::SetSkin(const SkinData* skin) {
  // Set before the loop, because GetAttachment searches skin_. A slot whose attachment is in
  // neither the new skin nor the default one keeps showing the old one.
  skin_ = skin;
  for (Slot& slot : slots_) {
    if (slot.attachment == nullptr) continue;
    if (const RegionAttachment* replacement = GetAttachment(slot.data->index, slot.attachment->name)) {
      slot.attachment = replacement;
    }
  }
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (skin_ != nullptr) {
    if (const RegionAttachment* found = skin_->Find(slot, name)) return found;
  }
  const SkinData* fallback = data_->DefaultSkin();
  return fallback == nullptr ? nullptr : fallback->Find(slot, name);
}

void Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
  Slot* slot = FindSlot(slotName);
  if (slot == nullptr) throw SkeletonError(data_->file + ": no slot \"" + std::string(slotName) + "\"");
  if (name.empty()) {
    slot->attachment = nullptr;
    return;
  }
  const RegionAttachment* attachment = GetAttachment(slot->data->index, name);
  // Checked before the slot is touched, so a throw leaves it showing what it did.
  if (attachment == nullptr) {
    throw SkeletonError(data_->file + ": slot \"" + std::string(slotName) + "\" has no attachment \"" +
                        std::string(name) + "\"" + (skin_ ? " in skin \"" + skin_->name + "\"" : std::string()));
  }
  slot->attachment = attachment;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots_.size(); ++i) SetSlotToSetupPose(int(i));
}

// The attachment is looked up through the current skin, so set the skin first. A setup attachment
// that isn't found leaves the slot empty instead of throwing as SetAttachment does, while an index
// out of range throws from at().
void Skeleton::SetSlotToSetupPose(int slot) {
  Slot& s = slots_.at(std::size_t(slot));
  s.color = s.data->color;
  s.attachment = GetAttachment(slot, s.data->attachment);
}

void Skeleton::UpdateWorldTransform() {
  const Affine2 placement{scaleX, 0.f, 0.f, scaleY, x, y};
  // One pass is enough only if each parent stands before its children: the parent's world is read
  // here and must already be this call's result. Root bones take the placement of the whole
  // skeleton instead.
  for (Bone& bone : bones_) {
    const Affine2 local = Affine2::FromLocal(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
    const int parent = bone.data->parent;
    bone.world = (parent < 0 ? placement : bones_[std::size_t(parent)].world) * local;
  }
}

const std::vector<DrawItem>& Skeleton::DrawList() {
  drawList_.clear();
  for (const Slot& slot : slots_) {
    const RegionAttachment* attachment = slot.attachment;
    if (attachment == nullptr) continue;
    const glm::vec4 tint = color * slot.color * attachment->color;
    // A zero alpha in any of the three colours hides the slot, so it gets no item at all.
    if (tint.a <= 0.f) continue;
    DrawItem item;
    item.slot = &slot;
    item.attachment = attachment;
    item.picture = attachment->picture;
    item.transform = bones_[std::size_t(slot.data->bone)].world *
                     Affine2::FromLocal(attachment->x, attachment->y, attachment->rotation, attachment->scaleX,
                                        attachment->scaleY);
    item.size = {attachment->width, attachment->height};
    // The picture is centred on its origin with y up, so one of 100 x 40 has its top-left corner
    // at (-50, 20) before the transform.
    const float hw = attachment->width * 0.5f, hh = attachment->height * 0.5f;
    item.corners = {item.transform.Apply({-hw, hh}), item.transform.Apply({hw, hh}),
                    item.transform.Apply({hw, -hh}), item.transform.Apply({-hw, -hh})};
    item.color = tint;
    item.blend = slot.data->blend;
    drawList_.push_back(item);
  }
  return drawList_;
}

}  // namespace mk
