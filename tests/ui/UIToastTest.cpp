/*
 * Checks the toast, a strip that slides in from above with a message, stays for a set time and
 * slides out again. The fixture builds the strip, its label, close button and input blocker by
 * hand, then the tests raise notices through static calls and advance frames to follow the status,
 * position and text. Since the toast is reached statically, raising a notice while another is up
 * changes the same strip: it cross-fades, restarts the time or turns a slide-out around. Times are
 * measured from the call that raised the notice, so the tests add back whatever they have already
 * spent waiting.
 */
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/ScreenTypes.h"
#include "ui/UIToast.h"

namespace mk::test {
namespace {

// The strip rests at {0, 0}, so this start position lies 400 units above it; slides run between
// the two.
constexpr glm::vec2 kHidden{0.f, 400.f};

class UIToastTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    static const bool registered = [] {
      RegisterScreenTypes();
      return true;
    }();
    (void)registered;
    RectTransform* root = MakeStretch("Toast", nullptr);
    RectTransform* start = MakeRect("StartPos", &root->transform(), kHidden, {10, 10});
    strip = MakeRect("Strip", &root->transform(), {0, 0}, {900, 160});
    group = strip->gameObject().AddComponent<CanvasGroup>();
    label = MakeRect("Message", &strip->transform(), {0, 0}, {700, 120})->gameObject().AddComponent<Text>();
    Button* close = MakeButton("Close", &strip->transform(), {400, 0}, {96, 96});
    blocker = &MakeStretch("Blocker", &root->transform())->gameObject();
    toast = root->gameObject().AddComponent<UIToast>();
    toast->mainTransform = root;
    toast->contentTransform = strip;
    toast->contentStartPos = start;
    toast->contents = group;
    toast->message = label;
    toast->closeButton = close;
    toast->deActive = blocker;
    // Runs the toast's startup after its references are set; from here on the strip is inactive
    // until a notice is raised.
    Frames(1);
  }
  bool StripShown() const { return strip->gameObject().activeSelf(); }
  // Seconds until the toast reaches `status`, counted in 60 Hz frames.
  double SecondsUntil(UIAnimStatus status, double limit = 10.0) {
    // A frame is run before the first look, so the smallest result is 1/60 s even if the status
    // already holds. The default limit is 600 frames.
    for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
      Frames(1);
      if (UIToast::Status() == status) return i / 60.0;
    }
    // A negative result fails the time checks that use it, so a toast that hangs shows up as a
    // failed check.
    return -1.0;
  }

  UIToast* toast = nullptr;
  RectTransform* strip = nullptr;
  CanvasGroup* group = nullptr;
  Text* label = nullptr;
  GameObject* blocker = nullptr;
};

TEST(UIToastLines, LongMessagesBreakAtTheFirstKindOfSentenceEndOnly) {
  struct Case {
    const char* mes;
    const char* expected;
  };
  // With a limit of 36, a short message stays whole. A longer one breaks after each ending of one
  // kind: with "..." chosen, the plain full stops after "Nearly" and "now" are left alone, and in
  // "Wow...!" the later lone "!" does not break. The space after a break is dropped.
  const Case cases[] = {
      {"The level is ready now. Tap to play it!", "The level is ready now.\nTap to play it!"},  // 40 characters
      {"Level ready. Tap to play it!!", "Level ready. Tap to play it!!"},                    // 30: one line
      {"Wait for it... Nearly. Done... Really now. Yes", "Wait for it...\nNearly. Done...\nReally now. Yes"},
      {"Wow...! Such a long message! It does go on and on", "Wow...!\nSuch a long message! It does go on and on"},
      {"Is it over!? It is! We say so ourselves, all right", "Is it over!?\nIt is! We say so ourselves, all right"},
      {"No sentence end in this rather long message at all", "No sentence end in this rather long message at all"},
      // Characters, not bytes: 30 Vietnamese letters stay on one line.
      {"Đã mở khóa. Màn chơi mới đây!", "Đã mở khóa. Màn chơi mới đây!"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIToast::BreakLines(c.mes, 36), c.expected) << c.mes;
}

TEST_F(UIToastTest, ANoticeSlidesInStaysItsTimeAndSlidesOut) {
  EXPECT_FALSE(StripShown());
  UIToast::ShowNotice("Saved");
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsAnimationShow);
  // The call itself puts the strip at its start position and sets the status, before any frame has
  // run.
  EXPECT_TRUE(Near(strip->anchoredPosition, kHidden));
  EXPECT_NEAR(SecondsUntil(UIAnimStatus::IsShow), 0.175, 0.04);
  EXPECT_TRUE(Near(strip->anchoredPosition, {0, 0}));
  EXPECT_EQ(label->text, "Saved");
  EXPECT_FALSE(blocker->activeSelf());
  // Three seconds from the call, then the 0.125 s slide.
  EXPECT_NEAR(SecondsUntil(UIAnimStatus::IsHide) + 0.175, 3.125, 0.06);
  EXPECT_TRUE(Near(strip->anchoredPosition, kHidden));
  EXPECT_FALSE(StripShown());
}

TEST_F(UIToastTest, ANewNoticeCrossFadesInPlaceAndTheSameOneOnlyRestartsTheTime) {
  UIToast::ShowNotice("First");
  SecondsUntil(UIAnimStatus::IsShow);
  // One second into the first notice, so the new one arrives while the strip is at rest.
  Seconds(1.0);
  UIToast::ShowError("Second");
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsShow) << "no second slide";
  // At this point the text has already been swapped, although the fade is not yet required to be
  // over.
  Seconds(0.2);
  EXPECT_EQ(label->text, "Second");
  EXPECT_TRUE(Near(strip->anchoredPosition, {0, 0}));
  Seconds(0.2);
  EXPECT_NEAR(group->alpha, 1.f, 1e-3f) << "faded back in within 0.3 s";
  // An error stays 5 s from its call.
  EXPECT_NEAR(SecondsUntil(UIAnimStatus::IsHide) + 0.4, 5.125, 0.06);

  UIToast::ShowNotice("Again");
  SecondsUntil(UIAnimStatus::IsShow);
  Seconds(2.5);
  // Cleared so that the count below belongs to the repeated notice alone.
  logs.Clear();
  UIToast::ShowNotice("Again");
  EXPECT_EQ(logs.Count("Sample mes... return"), 1);
  // Right after the repeat this reads the notice's full 3 s again.
  EXPECT_NEAR(UIToast::elapsedTime(), 3.f, 1e-4f);
  // The first call is now more than 5 s old (the slide plus twice 2.5 s), so without the restart
  // its 3 s would have run out long ago.
  Seconds(2.5);
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsShow) << "the repeat restarted the time";
}

TEST_F(UIToastTest, ANoticeRaisedWhileTheLastOneSlidesOutSlidesBackIn) {
  UIToast::ShowLoading("Loading...", 0.5f);
  SecondsUntil(UIAnimStatus::IsShow);
  // Into the slide-out, half way up.
  while (!toast->slidingOut()) Frames(1);
  // Three frames are 0.05 s of the 0.125 s slide, so the strip is caught on its way.
  Frames(3);
  // Guards the setup: if the strip were still at rest, the rest of the test would not cover a
  // turned-around slide.
  ASSERT_GT(strip->anchoredPosition.y, 1.f);
  UIToast::ShowUnlock("New level unlocked!");
  EXPECT_FALSE(toast->slidingOut());
  Seconds(0.3);
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsShow);
  EXPECT_TRUE(StripShown());
  EXPECT_TRUE(Near(strip->anchoredPosition, {0, 0}));
  EXPECT_EQ(label->text, "New level unlocked!");
  EXPECT_FALSE(blocker->activeSelf()) << "an unlock blocks nothing";
  // Together with the 0.3 s above this makes 4.3 s since the unlock, well past the loading
  // notice's 0.5 s but short of 5 s.
  Seconds(4.0);
  EXPECT_TRUE(StripShown()) << "it keeps its own 5 s";
  // About 0.7 s of the stay plus the 0.125 s slide should remain.
  EXPECT_GT(SecondsUntil(UIAnimStatus::IsHide), 0.5);
}

TEST_F(UIToastTest, ALoadingNoticeBlocksInputAndOnlyTheCloseButtonEndsIt) {
  UIToast::ShowLoading("Loading...", 60.f);
  EXPECT_TRUE(blocker->activeSelf());
  SecondsUntil(UIAnimStatus::IsShow);
  toast->Close();
  // Calling Close directly leaves a loading notice up; half a second is four times the slide-out,
  // so a started slide would have ended by now.
  Seconds(0.5);
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsShow);
  // The close button sits at x = 400 in the strip, and the strip rests at the middle of the
  // canvas, so this tap lands on it.
  Tap(Screen({400, 0}));
  EXPECT_NEAR(SecondsUntil(UIAnimStatus::IsHide), 0.125, 0.04);
  EXPECT_FALSE(blocker->activeSelf());

  // With no time at all it is gone again right after the slide.
  UIToast::ShowLoading("Loading...", 0.f);
  Frames(1);
  EXPECT_TRUE(toast->slidingOut());
}

TEST_F(UIToastTest, WithoutAToastNoticesOnlyWarn) {
  scene().DestroyImmediate(&toast->gameObject());
  logs.Clear();
  UIToast::ShowNotice("Nobody hears this");
  UIToast::Hide(true);
  // One warning for each of the two calls; Status must also answer without an instance, and it
  // reports hidden.
  EXPECT_EQ(logs.Count("[UIToast]  instance NULL"), 2);
  EXPECT_EQ(UIToast::Status(), UIAnimStatus::IsHide);
}

}  // namespace
}  // namespace mk::test
