#include <stdexcept>

#include "PanelTestSupport.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace mk::test {
namespace {

using UIAnimationTest = PanelTest;
using Type = UIAnimation::Type;
using Status = UIAnimStatus;

TEST_F(UIAnimationTest, DefaultPanelFadesOnRealTimeAndEndsAsHideAtEndSays) {
  for (bool hideAtEnd : {true, false}) {
    SCOPED_TRACE(hideAtEnd ? "hideAtEnd" : "stays active");
    UIAnimation* panel = MakePanel(hideAtEnd ? "Gone" : "Kept");
    panel->hideAtEnd = hideAtEnd;
    Frames(1);
    ASSERT_FALSE(panel->gameObject().activeSelf()) << "hidden at start";
    // Game time is frozen (a full-screen advert): panels move all the same.
    Time::SetTimeScale(0.f);
    panel->Show(Note("start"), Note("shown"), false);
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->Status(), Status::IsAnimationShow);
    // 0.25 s of fade is 15 frames; one frame of slack for the frame the tween starts in.
    int shown = FramesUntil(*panel, Status::IsShow);
    EXPECT_GE(shown, 14);
    EXPECT_LE(shown, 16);
    EXPECT_FLOAT_EQ(panel->GetCanvasGroup(false)->alpha, 1.f);
    panel->Hide(Note("hidden"));
    int hidden = FramesUntil(*panel, Status::IsHide);
    EXPECT_GE(hidden, 10);  // 0.175 s
    EXPECT_LE(hidden, 12);
    EXPECT_EQ(panel->gameObject().activeSelf(), !hideAtEnd);
    EXPECT_FLOAT_EQ(panel->GetCanvasGroup(false)->alpha, 0.f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "shown", "hidden"}));
    events.clear();
    Time::SetTimeScale(1.f);
  }
}

TEST_F(UIAnimationTest, SlidesFromAndToTheScreenEdges) {
  UIAnimation* panel = MakePanel("Sheet");
  panel->animationIn = Type::SlideIn;
  panel->animationOut = Type::SlideOut;
  panel->startPos = UIAnimation::MovePosition::BottomScreenEdge;
  panel->endPos = UIAnimation::MovePosition::RightScreenEdge;
  Frames(1);
  auto* rect = panel->GetRectTransform();
  panel->Show();
  // Half the canvas (1920 / 2) plus half the panel (300 x 0.5) below the rest position.
  EXPECT_TRUE(Near(rect->anchoredPosition, {0, -1110}));
  ASSERT_GT(FramesUntil(*panel, Status::IsShow), 0);
  EXPECT_TRUE(Near(rect->anchoredPosition, {0, 0}));
  panel->Hide();
  ASSERT_GT(FramesUntil(*panel, Status::IsHide), 0);
  EXPECT_TRUE(Near(rect->anchoredPosition, {540 + 200, 0}));

  // Playback swaps the sides: in from the end position, out to the start position.
  panel->Show(true);
  EXPECT_TRUE(Near(rect->anchoredPosition, {740, 0}));
  ASSERT_GT(FramesUntil(*panel, Status::IsShow), 0);
  panel->Hide();  // a hide never plays back
  ASSERT_GT(FramesUntil(*panel, Status::IsHide), 0);
  EXPECT_TRUE(Near(rect->anchoredPosition, {740, 0}));
}

TEST_F(UIAnimationTest, RequestsDuringAnAnimationWaitForItsEnd) {
  UIAnimation* panel = MakePanel("Settings");
  Frames(1);
  // A hide asked for while showing plays once the show is done, and the reverse.
  panel->Show(nullptr, Note("shown"), false);
  panel->Hide(Note("hidden"));
  ASSERT_GT(FramesUntil(*panel, Status::IsAnimationHide), 0);
  panel->Show(nullptr, Note("shown again"), false);
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden", "shown again"}));
  EXPECT_EQ(panel->Status(), Status::IsShow);
  // A show of a shown panel and a hide of a hidden one change nothing.
  panel->Show(nullptr, Note("twice"), false);
  Frames(30);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(UIAnimationTest, ASecondScreenAskedForWhileOneAnimatesInIsDropped) {
  UIAnimation* home = MakePanel("Home", UIAnimation::NavigationType::Screen);
  UIAnimation* list = MakePanel("List", UIAnimation::NavigationType::Screen);
  UIAnimation* popup = MakePanel("Popup", UIAnimation::NavigationType::Popup);
  Frames(1);
  home->Show();
  list->Show();
  popup->Show();  // another kind is not held back
  Frames(60);
  EXPECT_EQ(home->Status(), Status::IsShow);
  EXPECT_EQ(list->Status(), Status::IsHide);
  EXPECT_EQ(popup->Status(), Status::IsShow);
  EXPECT_EQ(UIManager::CurScreen(), home);
  EXPECT_EQ(UIManager::CurPopup(), popup);

  // Registered once each, in order of first play; the reset hides them all.
  list->Show();
  Frames(60);
  home->Hide();
  home->Show();
  Frames(60);
  ASSERT_EQ(UIManager::listScreen().size(), 2u);
  EXPECT_EQ(UIManager::listScreen()[0].Get(), home);
  EXPECT_EQ(UIManager::listScreen()[1].Get(), list);
  bool done = false;
  UIManager::ResetAllUIAnimaion([&] { done = true; });
  EXPECT_TRUE(done) << "the reset does not wait for the animations";
  Frames(60);
  for (UIAnimation* p : {home, list, popup}) EXPECT_EQ(p->Status(), Status::IsHide) << p->gameObject().name();
}

// A panel that cannot animate (no motion, a motion this build does not know,
// a slide on a panel without a layout rectangle) shows and hides at once,
// with every callback, and blocks no later show of its kind.
TEST_F(UIAnimationTest, APanelThatCannotAnimateCompletesAtOnce) {
  struct Case {
    const char* name;
    Type in, out;
    bool withRect;
    const char* logged;
  };
  const Case cases[] = {
      {"no motion", Type::None, Type::None, true, nullptr},
      {"unknown motion", static_cast<Type>(42), static_cast<Type>(43), true, "not implemented!"},
      {"out motion to show", Type::SlideOut, Type::SlideIn, true, "not implemented!"},
      {"slide without a rectangle", Type::SlideIn, Type::SlideOut, false, "[UIAnimaion] SlideIn: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    logs.Clear();
    GameObject* o = Create(c.name, &canvasObject->transform());
    if (c.withRect) o->AddComponent<RectTransform>();
    auto* broken = o->AddComponent<UIAnimation>();
    broken->navigation = UIAnimation::NavigationType::Popup;
    broken->animationIn = c.in;
    broken->animationOut = c.out;
    broken->m_ShowCompletedEvent.AddListener(*broken, [this] { events.push_back("OnShowCompleted"); });
    broken->m_HideCompletedEvent.AddListener(*broken, [this] { events.push_back("OnHideCompleted"); });
    UIAnimation* next = MakePanel("Next");
    Frames(1);

    broken->Show(Note("start"), Note("shown"), Note("after hide"), false);
    EXPECT_EQ(broken->Status(), Status::IsShow);
    EXPECT_TRUE(o->activeSelf());
    next->Show();
    Frames(30);
    EXPECT_EQ(next->Status(), Status::IsShow) << "a later popup still shows";
    broken->Hide(Note("hidden"));
    EXPECT_EQ(broken->Status(), Status::IsHide);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"start", "shown", "OnShowCompleted", "hidden", "OnHideCompleted",
                                                "after hide"}));
    if (c.logged) EXPECT_GE(logs.Count(c.logged), 1);
    else EXPECT_EQ(logs.Count("[UIAnimaion]"), 0);
    next->Hide();
    Frames(30);
    scene().DestroyImmediate(o);
    scene().DestroyImmediate(&next->gameObject());
  }
}

TEST_F(UIAnimationTest, AThrowingCallbackDoesNotStopThePanel) {
  UIAnimation* panel = MakePanel("Panel");
  Frames(1);
  panel->Show(nullptr, [] { throw std::runtime_error("boom"); }, false);
  Frames(30);
  EXPECT_EQ(panel->Status(), Status::IsShow);
  EXPECT_EQ(logs.Count("boom"), 1);
  panel->Hide();
  Frames(30);
  EXPECT_EQ(panel->Status(), Status::IsHide);
}

TEST_F(UIAnimationTest, ChildrenPlayWithTheirParentAndTheLastOneEndsTheShow) {
  UIAnimation* parent = MakePanel("Parent");
  parent->timeAnimationIn = 0.1f;
  UIAnimation* slow = MakePanel("Slow", UIAnimation::NavigationType::None, &parent->transform());
  slow->timeAnimationIn = 1.f;
  UIAnimation* last = MakePanel("Last", UIAnimation::NavigationType::None, &parent->transform());
  last->timeAnimationIn = 0.3f;
  UIAnimation* alone = MakePanel("Alone", UIAnimation::NavigationType::None, &parent->transform());
  alone->dontPlayWithParent = true;
  UIAnimation* grandchild = MakePanel("Grandchild", UIAnimation::NavigationType::None, &last->transform());
  grandchild->timeAnimationIn = 0.1f;
  Frames(1);

  parent->Show(nullptr, Note("parent shown"), false);
  // The parent's fade (6 frames), then its children together; the parent is
  // shown when the last-listed child (and its own child) is, not the slowest.
  int frames = FramesUntil(*parent, Status::IsShow);
  EXPECT_GE(frames, 6 + 18 + 6 - 1);
  EXPECT_LE(frames, 6 + 18 + 6 + 3);
  EXPECT_EQ(grandchild->Status(), Status::IsShow);
  EXPECT_EQ(last->Status(), Status::IsShow);
  EXPECT_EQ(slow->Status(), Status::IsHide) << "a child's status changes when its own animation ends";
  EXPECT_TRUE(slow->gameObject().activeSelf());
  EXPECT_FALSE(alone->gameObject().activeSelf());
  Frames(60);
  EXPECT_EQ(slow->Status(), Status::IsShow);

  parent->Hide();
  Frames(60);
  for (UIAnimation* p : {parent, slow, last}) {
    EXPECT_EQ(p->Status(), Status::IsHide) << p->gameObject().name();
    EXPECT_FALSE(p->gameObject().activeSelf()) << p->gameObject().name();
  }
}

TEST_F(UIAnimationTest, WithoutAUIManagerNothingShows) {
  scene().Destroy(manager);
  UIAnimation* panel = MakePanel("Lonely");
  Frames(1);
  panel->Show();
  panel->Show();
  Frames(30);
  EXPECT_EQ(panel->Status(), Status::IsHide);
  EXPECT_EQ(logs.Count("no active UIManager"), 1);
}

TEST_F(UIAnimationTest, CountingANumberTakesFromAQuarterToOneAndAHalfSeconds) {
  EXPECT_FLOAT_EQ(UIAnimation::NumberDuration(10), 0.25f);
  EXPECT_FLOAT_EQ(UIAnimation::NumberDuration(100), 1.f);
  EXPECT_FLOAT_EQ(UIAnimation::NumberDuration(500), 1.5f);
  RectTransform* rt = MakeRect("Score", nullptr, {0, 0}, {300, 100});
  auto* label = rt->gameObject().AddComponent<Text>();
  bool done = false;
  UIAnimation::DoNumber(label, 0, 100, "{} pts", [&] { done = true; });
  EXPECT_EQ(label->text, "0");
  Frames(30);
  EXPECT_FALSE(done);
  EXPECT_EQ(label->text.substr(label->text.size() - 4), " pts");
  Frames(31);
  EXPECT_TRUE(done);
  EXPECT_EQ(label->text, "100 pts");
  EXPECT_FALSE(UIAnimation::DoScale(nullptr, 2.f, 1.f));
  EXPECT_EQ(logs.Count("[UIAnimation] DoScale:"), 1);
}

}  // namespace
}  // namespace mk::test
