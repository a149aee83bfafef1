#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/EventDispatcher.h"

namespace mk::test {
namespace {

std::vector<std::string> trace;

class Listener : public Component {
 public:
  std::string id;
  std::function<void(const EventParam&)> extra;
  void Handler(const EventParam& p) {
    std::string s = id;
    if (auto* i = std::any_cast<int>(&p)) s += ":" + std::to_string(*i);
    trace.push_back(s);
    if (extra) extra(p);
  }
  void Other(const EventParam&) { trace.push_back(id + ".other"); }
  EventCallback Cb() { return EventCallback::Of(this, &Listener::Handler); }
};

class Bus : public EngineTest {
 protected:
  void SetUp() override { trace.clear(); }
  Listener* Make(const char* id) {
    auto* l = Create(id)->AddComponent<Listener>();
    l->id = id;
    return l;
  }
  EventDispatcher& bus = *EventDispatcher::Instance();
};

TEST_F(Bus, BandsRunEarlyNormalLateWhateverTheRegistrationOrder) {
  auto *late = Make("late"), *normal = Make("normal"), *early = Make("early");
  bus.RegisterListener(EventID::WinLevel, late->Cb(), EventType::Late);
  bus.RegisterListener(EventID::WinLevel, normal->Cb(), EventType::Normal);
  bus.RegisterListener(EventID::WinLevel, early->Cb(), EventType::Early);
  bus.PostEvent(EventID::WinLevel, 5);
  EXPECT_EQ(trace, (std::vector<std::string>{"early:5", "normal:5", "late:5"}));
}

TEST_F(Bus, ChangesDuringABandWaitForTheNextPostButLaterBandsSeeThem) {
  auto *a = Make("a"), *b = Make("b"), *c = Make("c"), *d = Make("d");
  // a removes b (same band) and registers d in the same band and in Late.
  a->extra = [&](const EventParam&) {
    bus.RemoveListener(EventID::InitLevel, b->Cb());
    bus.RegisterListener(EventID::InitLevel, d->Cb(), EventType::Normal);
    bus.RegisterListener(EventID::InitLevel, c->Cb(), EventType::Late);
  };
  bus.RegisterListener(EventID::InitLevel, a->Cb());
  bus.RegisterListener(EventID::InitLevel, b->Cb());
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
  a->extra = nullptr;
  trace.clear();
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "d", "c"}));
}

TEST_F(Bus, NestedPostRunsToItsEndInsideTheHandler) {
  auto *outer = Make("outer"), *inner = Make("inner"), *after = Make("after");
  outer->extra = [&](const EventParam&) { bus.PostEvent(EventID::ShowSplash); };
  bus.RegisterListener(EventID::InitLevel, outer->Cb());
  bus.RegisterListener(EventID::InitLevel, after->Cb());
  bus.RegisterListener(EventID::ShowSplash, inner->Cb());
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer", "inner", "after"}));
}

TEST_F(Bus, RemovalTakesTheLastEqualRegistrationFromEveryBand) {
  auto *a = Make("a"), *b = Make("b");
  bus.RegisterListener(EventID::ShowHint, a->Cb());
  bus.RegisterListener(EventID::ShowHint, b->Cb());
  bus.RegisterListener(EventID::ShowHint, a->Cb());
  bus.RegisterListener(EventID::ShowHint, a->Cb(), EventType::Late);
  bus.RegisterListener(EventID::ShowHint, EventCallback::Of(a, &Listener::Other));
  bus.RemoveListener(EventID::ShowHint, a->Cb());  // same owner and handler, built anew
  bus.PostEvent(EventID::ShowHint);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a.other"}));
  // Removing what is not there changes nothing.
  bus.RemoveListener(EventID::ShowHint, a->Cb());
  bus.RemoveListener(EventID::Replay, a->Cb());
  trace.clear();
  bus.PostEvent(EventID::ShowHint);
  EXPECT_EQ(trace, (std::vector<std::string>{"b", "a.other"}));
}

TEST_F(Bus, EmptyEntryStaysUntilTheNextPostErasesIt) {
  auto* a = Make("a");
  bus.RegisterListener(EventID::Replay, a->Cb());
  bus.RemoveListener(EventID::Replay, a->Cb());
  EXPECT_EQ(bus.Band(EventType::Normal).count(EventID::Replay), 1u);
  bus.PostEvent(EventID::Replay);
  EXPECT_EQ(bus.Band(EventType::Normal).count(EventID::Replay), 0u);
  EXPECT_TRUE(trace.empty());
  bus.PostEvent(static_cast<EventID>(12345));  // not in the table: a no-op
}

TEST_F(Bus, OutOfRangeBandRegistersNothing) {
  auto* a = Make("a");
  bus.RegisterListener(EventID::Replay, a->Cb(), static_cast<EventType>(3));
  bus.RegisterListener(EventID::Replay, a->Cb(), static_cast<EventType>(-1));
  for (auto t : {EventType::Early, EventType::Normal, EventType::Late}) EXPECT_TRUE(bus.Band(t).empty());
}

TEST_F(Bus, AThrowingHandlerEndsThePostAndReachesThePoster) {
  auto *a = Make("a"), *b = Make("b"), *c = Make("c");
  a->extra = [](const EventParam&) { throw std::runtime_error("bad payload"); };
  bus.RegisterListener(EventID::WinLevel, a->Cb(), EventType::Early);
  bus.RegisterListener(EventID::WinLevel, b->Cb(), EventType::Early);
  bus.RegisterListener(EventID::WinLevel, c->Cb());
  EXPECT_THROW(bus.PostEvent(EventID::WinLevel), std::runtime_error);
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(Bus, ACallbackOfADestroyedOwnerIsNeverCalled) {
  auto *gone = Make("gone"), *stays = Make("stays");
  bus.RegisterListener(EventID::ShowHome, gone->Cb());
  bus.RegisterListener(EventID::ShowHome, stays->Cb());
  scene().Destroy(&gone->gameObject());
  Frames(1);  // memory is gone too
  bus.PostEvent(EventID::ShowHome);
  EXPECT_EQ(trace, (std::vector<std::string>{"stays"}));
}

TEST_F(Bus, ListHelperPostsOnlyInRange) {
  auto* a = Make("a");
  bus.RegisterListener(EventID::ShowSetting, a->Cb());
  auto* helper = Create("helper")->AddComponent<RaiseEventInListHelper>();
  helper->eventList = {EventID::ShowSetting};
  helper->In_Raise(-1);
  helper->In_Raise(1);
  EXPECT_TRUE(trace.empty());
  helper->In_Raise(0);
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace
}  // namespace mk::test
