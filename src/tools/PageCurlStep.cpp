/*
 * Ties the page-curl book on the same object to the step's sound and success event. Enabling looks
 * up the book and listens for finished turns, each of which schedules a CurlSuccess post, while
 * Update asks for the peel sound as the page moves. Without a book the component does nothing.
 */
#include "tools/PageCurlStep.h"

#include "core/EventDispatcher.h"
#include "engine/GameObject.h"
#include "engine/book/PageCurlBook.h"
#include "engine/content/Describe.h"
#include "engine/tween/Tweens.h"
#include "tools/ToolSounds.h"

namespace mk {

namespace {
constexpr const char* kPeelSound = "lot_wax";
}  // namespace

void PageCurlStep::Describe(Fields<PageCurlStep>& f) { f.Field("successDelay", &PageCurlStep::successDelay); }

void PageCurlStep::OnEnable() {
  book_ = gameObject().GetComponent<PageCurlBook>();
  PageCurlBook* book = book_.Get();
  if (!book) return;
  listener_ = book->AddTurnFinishedListener([this](int) {
    Tweens::DelayedCall(successDelay, [] { EventDispatcher::Instance()->PostEvent(EventID::CurlSuccess); })
        .SetTarget(*this);
  });
}

void PageCurlStep::OnDisable() {
  // The book may already be gone, and a listener_ of 0 means nothing was registered.
  if (PageCurlBook* book = book_.Get(); book && listener_) book->RemoveTurnFinishedListener(listener_);
  listener_ = 0;
}

void PageCurlStep::Update() {
  // Asked every frame the page moves; a name still playing is not restarted.
  if (PageCurlBook* book = book_.Get(); book && book->IsPageMoving()) ToolSounds::PlayBattle(kPeelSound, false);
}

}  // namespace mk
