/*
 * Gives the showcase scene its motion, partly from the real pointer and partly scripted.
 * DragSprite and PointerTrail react to the player, LoopingSequence and SkeletonTracks set up
 * endless animation in Start, and HeadlessScript stands in for the player by driving the book, the
 * pointer and the scratch mask from one clock. The pointer it injects goes through Input, where
 * PointerTrail reads it like a real one.
 */
#include "showcase/ShowcaseComponents.h"
#include "showcase/ToolPlayground.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/book/PageCurlBook.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace mk::showcase {

void DragSprite::Describe(Fields<DragSprite>&) {}

void DragSprite::OnPointerDown(const PointerEvent& e) {
  // Keeps the sprite from jumping to the pointer: at x = 2 and grabbed at 2.5 the offset is -0.5,
  // so a drag to 4 puts it at 3.5. Both sides use the sprite's own z, so the offset has no depth
  // and a drag leaves z alone.
  grabOffset_ = transform().position() - glm::vec3(e.worldPosition.x, e.worldPosition.y, transform().position().z);
}

void DragSprite::OnDrag(const PointerEvent& e) {
  glm::vec3 p = glm::vec3(e.worldPosition.x, e.worldPosition.y, transform().position().z) + grabOffset_;
  transform().SetPosition(p);
}

void PointerTrail::Describe(Fields<PointerTrail>& f) { f.Field("maxPoints", &PointerTrail::maxPoints); }

void PointerTrail::Update() {
  auto* line = gameObject().GetComponent<LineRenderer>();
  Camera* cam = Camera::main();
  if (!line || !cam) return;
  // A press the UI took (a button, the slider, the grid, the book) draws nothing and keeps the last line.
  if (Input::IsPressOnUi()) return;
  if (Input::GetMouseButtonDown(0)) line->SetPositionCount(0);
  // A full line stops growing and stays as it is until the next press empties it.
  if (!Input::GetMouseButton(0) || line->positionCount() >= maxPoints) return;
  glm::vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  p.z = 0;
  int n = line->positionCount();
  // Points closer than 0.02 units to the last one are skipped, so a finger held still does not use
  // up maxPoints.
  if (n > 0 && glm::length(glm::vec2(line->GetPosition(n - 1) - p)) < 0.02f) return;
  line->SetPositionCount(n + 1);
  line->SetPosition(n, p);
}

void LoopingSequence::Describe(Fields<LoopingSequence>& f) {
  f.Field("offset", &LoopingSequence::offset).Field("duration", &LoopingSequence::duration);
}

void LoopingSequence::Start() {
  Transform& t = transform();
  glm::vec3 home = t.localPosition();
  Sequence s = Tweens::NewSequence();
  // One round with duration 1.2 lasts 3.6 s: move out 1.2, grow 0.6, move back 1.2, shrink 0.6.
  // Join runs each fade alongside the scale appended just before it, so it has to come directly
  // after that Append.
  s.Append(Tweens::LocalMove(t, home + offset, duration).SetEase(Ease::InOutSine))
      .Append(Tweens::Scale(t, 1.4f, duration * 0.5f).SetEase(Ease::OutBack));
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) s.Join(Tweens::Fade(*sprite, 0.35f, duration * 0.5f));
  // The way back ends at home, scale 1 and full opacity, so each new round starts where the last
  // one ended.
  s.Append(Tweens::LocalMove(t, home, duration).SetEase(Ease::InOutSine)).Append(Tweens::Scale(t, 1.f, duration * 0.5f));
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) s.Join(Tweens::Fade(*sprite, 1.f, duration * 0.5f));
  // -1 loops without end, so the sequence needs a target by which OnDestroy can stop it.
  s.SetLoops(-1).SetTarget(*this);
}

// The sequence never finishes by itself and would otherwise go on moving an object that is gone.
void LoopingSequence::OnDestroy() { Tweens::KillTarget(static_cast<const Object*>(this)); }

void HeadlessScript::Describe(Fields<HeadlessScript>& f) {
  f.Field("mask", &HeadlessScript::mask)
      .Field("book", &HeadlessScript::book)
      .Field("rubSeconds", &HeadlessScript::rubSeconds)
      .Field("always", &HeadlessScript::always);
}

void HeadlessScript::Update() {
  Renderer* r = Renderer::Current();
  if (!always && (!r || !r->headless())) return;
  // Tested before the time is added, so the last working frame may pass rubSeconds; the min in
  // each t below holds it at 1. No Up is ever injected and the page is not let go, so finger and
  // fold stay in place for a late screenshot.
  if (elapsed_ > rubSeconds) return;
  elapsed_ += Time::deltaTime();
  // The page: grabbed by its free bottom corner and drawn until the fold is near the middle.
  if (PageCurlBook* b = book.Get()) {
    auto corners = b->PageCornersOnScreen();
    glm::vec2 from = corners[3];
    glm::vec2 spine = corners[0];
    float t = std::min(1.f, elapsed_ / rubSeconds);
    // Tried again each frame until the book accepts the grab.
    if (!peeling_) peeling_ = b->BeginDrag(from);
    // At t = 1 the corner has come 90% of the way to the spine corner, with 90 added to the screen
    // y; at t = 0.5 it is 45% and 45.
    if (peeling_) b->DragTo(from + (spine - from) * (0.9f * t) + glm::vec2(0, 90.f * t));
  }
  // The finger: a held pointer drawing a wave below the character.
  if (Camera* cam = Camera::main()) {
    float t = std::min(1.f, elapsed_ / rubSeconds);
    // x runs from -2.4 to -0.2, while y swings 0.25 either side of -3.45.
    glm::vec3 w(-2.4f + 2.2f * t, -3.45f + 0.25f * std::sin(t * 14.f), 0);
    glm::vec2 screen(cam->WorldToScreenPoint(w));
    // On the first frame elapsed_ equals the frame's own delta, which gives the one Down; later
    // frames have added more and send Move.
    Input::InjectPointer(elapsed_ <= Time::deltaTime() ? PointerPhase::Down : PointerPhase::Move, screen);
  }
  // A zigzag over the left half of the mask, a little more each frame.
  if (ScratchLayer* layer = mask.Get()) {
    // The scripted finger draws the trail elsewhere; one brush source keeps the stroke clean.
    layer->SetInputEnabled(false);
    float t = std::min(1.f, elapsed_ / rubSeconds);
    glm::vec3 centre = layer->transform().position();
    // Measured from the layer's centre: x runs from -1.1 to 0.1, just past the middle, and y
    // swings 0.7 up and down.
    float x = -1.1f + 1.2f * t;
    float y = 0.7f * std::sin(t * 18.f);
    layer->Rub(centre + glm::vec3(x, y, 0));
  }
}

void SkeletonTracks::Describe(Fields<SkeletonTracks>& f) { f.Field("animations", &SkeletonTracks::animations); }

void SkeletonTracks::Start() {
  auto* skeleton = gameObject().GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->state()) return;
  for (size_t i = 0; i < animations.size(); ++i) {
    try {
      // The first name goes on track 1, the second on track 2. A name that throws leaves its track
      // unset without shifting the others.
      skeleton->state()->SetAnimation(static_cast<int>(i) + 1, animations[i], true);
    } catch (const std::exception& e) {
      log::Warn(std::string("[Showcase] ") + e.what());
    }
  }
}

void RegisterShowcaseTypes() {
  RegisterComponent<SkeletonTracks>("SkeletonTracks");
  RegisterComponent<DragSprite>("DragSprite");
  RegisterComponent<PointerTrail>("PointerTrail");
  RegisterComponent<LoopingSequence>("LoopingSequence");
  RegisterComponent<HeadlessScript>("HeadlessScript");
  // Registers the playground's types as well, so one call covers both sets.
  RegisterPlaygroundTypes();
}

}  // namespace mk::showcase
