/*
 * Turns the children of an object into timed pages and poses skeletons for still viewing. ArtBoard
 * adds up game time and derives the page from it each frame, and Show switches objects and caption
 * only when that page changes. SlotPreview does its work once, in Start, and logs a bad entry
 * instead of failing the scene.
 */
#include "showcase/ArtBoard.h"

#include <cmath>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/content/Describe.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"

namespace mk::showcase {

void ArtBoard::Describe(Fields<ArtBoard>& f) {
  f.Field("secondsPerPage", &ArtBoard::secondsPerPage).Field("caption", &ArtBoard::caption);
}

void ArtBoard::Start() { Show(0); }

void ArtBoard::Update() {
  elapsed_ += Time::deltaTime();
  const int pages = transform().childCount();
  // Without a positive page time the board stays on page 0, which Start has shown.
  if (pages == 0 || secondsPerPage <= 0) return;
  // With 2 s per page and 3 pages, 7 s gives floor(3.5) = 3, and 3 % 3 wraps to page 0.
  Show(static_cast<int>(std::floor(elapsed_ / secondsPerPage)) % pages);
}

void ArtBoard::Show(int page) {
  // Update asks every frame, so an unchanged page must cost nothing. shown_ starts at -1, which
  // lets the first Show(0) through.
  if (page == shown_) return;
  shown_ = page;
  const int pages = transform().childCount();
  for (int i = 0; i < pages; ++i) {
    if (Transform* child = transform().GetChild(i)) child->gameObject().SetActive(i == page);
  }
  if (Text* text = caption.Get()) {
    Transform* child = page < pages ? transform().GetChild(page) : nullptr;
    text->text = child ? child->gameObject().name() : "";
  }
}

void SlotPreview::Describe(Fields<SlotPreview>& f) {
  f.Field("attachments", &SlotPreview::attachments)
      .Field("animation", &SlotPreview::animation)
      .Field("animationTime", &SlotPreview::animationTime);
}

void SlotPreview::Start() {
  auto* anim = gameObject().GetComponent<SkeletonAnimation>();
  if (!anim || !anim->skeleton()) return;
  for (const std::string& change : attachments) {
    const auto eq = change.find('=');
    if (eq == std::string::npos) {
      log::Warn("[ArtBoard] " + gameObject().name() + ": \"" + change + "\" is not slot=attachment");
      continue;
    }
    try {
      // "slot=" passes an empty attachment name. The catch sits inside the loop, so one bad name
      // does not keep the other changes from being applied.
      anim->skeleton()->SetAttachment(change.substr(0, eq), change.substr(eq + 1));
    } catch (const std::exception& e) {
      log::Warn("[ArtBoard] " + gameObject().name() + ": " + e.what());
    }
  }
  if (!animation.empty() && anim->state()) {
    try {
      TrackEntry* entry = anim->state()->SetAnimation(0, animation, false);
      entry->trackTime = animationTime;
      // A time scale of 0 holds the entry at the trackTime set above.
      entry->timeScale = 0;
    } catch (const std::exception& e) {
      log::Warn("[ArtBoard] " + gameObject().name() + ": " + e.what());
    }
  }
  anim->RefreshPose();
}

void RegisterArtBoardTypes() {
  RegisterComponent<ArtBoard>("ArtBoard");
  RegisterComponent<SlotPreview>("SlotPreview");
}

}  // namespace mk::showcase
