/*
 * Extends the drag tool with lens sprites that change owner during the step. DisplayToolFall
 * starts the base drop-in and, once it has run its time, HandOver moves the front and back lens
 * from the tool to the tool's parent. DisplayToolFlyAway and HideLens then take the lenses out of
 * view, at once or by fading.
 */
#include "tools/ContactLens.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tools/ToolSounds.h"

namespace mk {

void ContactLens::Describe(Fields<ContactLens>& f) {
  f.Inherit<DragDrop>()
      .Field("lenFront", &ContactLens::lenFront)
      .Field("lenBack", &ContactLens::lenBack)
      .Field("lenMain", &ContactLens::lenMain);
}

float ContactLens::DisplayToolFall(bool skip) {
  const float d = DragDrop::DisplayToolFall(skip);
  // Waits for the duration the base class returns, so the lenses leave the tool only when its fall
  // is over.
  Tweens::DelayedCall(d, [this] { HandOver(); }, true).SetTarget(*this);
  return d;
}

void ContactLens::HandOver() {
  // Under the tool's parent the lens stays with the eye when the tool leaves;
  // a lens already handed over (an earlier drop) stays where it is.
  Transform* parent = transform().parent();
  if (SpriteRenderer* front = lenFront.Get(); front && front->transform().IsChildOf(transform())) {
    front->transform().SetParent(parent, true);
    Transform& t = front->transform();
    // The front lens also rises by 1.2 units over one second; from a height of 2.0 it ends at 3.2.
    Tweens::MoveY(t, t.position().y + 1.2f, 1.f);
  }
  if (SpriteRenderer* back = lenBack.Get(); back && back->transform().IsChildOf(transform()))
    back->transform().SetParent(parent, true);
  if ((!lenFront || !lenBack) && !warnedLens_) {
    warnedLens_ = true;
    log::Warn("[ContactLens] " + gameObject().Path() + ": lenFront or lenBack is not set; that lens stays on the tool");
  }
  ToolSounds::Play("move_item");
}

float ContactLens::DisplayToolFlyAway(bool skip) {
  const float d = DragDrop::DisplayToolFlyAway(skip);
  // After the hand-over these two are no longer children of the tool, so they have to be switched
  // off separately.
  if (SpriteRenderer* front = lenFront.Get()) front->gameObject().SetActive(false);
  if (SpriteRenderer* back = lenBack.Get()) back->gameObject().SetActive(false);
  return d;
}

void ContactLens::HideLens() {
  auto fadeOut = [](SpriteRenderer* sprite) {
    if (!sprite) return;
    GameObject* object = &sprite->gameObject();
    Tweens::Fade(*sprite, 0.f, 1.f).OnComplete([object] { object->SetActive(false); });
  };
  for (const Ref<SpriteRenderer>& sprite : lenMain) fadeOut(sprite.Get());
  fadeOut(lenBack.Get());
  fadeOut(lenFront.Get());
}

}  // namespace mk
