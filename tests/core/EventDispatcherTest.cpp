/*
 * Checks the event bus by the order in which handlers run. Listener components write their id to
 * one shared list when called, and each test posts events and compares that list, or the bus's own
 * tables, with what it expects. The tests cover the order of the bands, changes made while a post
 * is running, the ways a registration ends, a throwing handler and allocation. Most register
 * through On, which keeps the connection in the listener so that the registration lasts as long as
 * the component.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "EngineFixture.h"
#include "core/EventDispatcher.h"

namespace mk::test {
namespace {

// One list for all listeners, so that calls to different objects show in one order. It outlives a
// test, which is why SetUp empties it.
std::vector<std::string> trace;

class Listener : public Component {
 public:
  std::string id;
  std::function<void(const EventParam&)> extra;
  void Handler(const EventParam& p) {
    std::string s = id;
    // The pointer form of any_cast gives null for an empty payload or another type instead of
    // throwing: a post with 5 to "early" records "early:5", one without a payload just "early".
    if (auto* i = std::any_cast<int>(&p)) s += ":" + std::to_string(*i);
    trace.push_back(s);
    // Runs after the entry is written, so a handler that throws or posts again from here is
    // already in the trace.
    if (extra) extra(p);
  }
  void Other(const EventParam&) { trace.push_back(id + ".other"); }
  EventCallback Cb() { return EventCallback::Of(this, &Listener::Handler); }
  std::vector<EventConnection> connections;  // dropped with the component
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
  // Registers `l`'s handler and keeps the connection in `l`.
  void On(Listener* l, EventID id, EventType band = EventType::Normal) {
    l->connections.push_back(bus.RegisterListener(id, l->Cb(), band));
  }
  // A missing entry, a null list and an empty list all give 0, so a test that must tell them apart
  // looks at Band itself.
  size_t Registered(EventID id, EventType band = EventType::Normal) {
    auto it = bus.Band(band).find(id);
    return it == bus.Band(band).end() || !it->second ? 0 : it->second->size();
  }
};

// Registered in the reverse of the expected order, so running by registration order would fail.
TEST_F(Bus, BandsRunEarlyNormalLateWhateverTheRegistrationOrder) {
  auto *late = Make("late"), *normal = Make("normal"), *early = Make("early");
  On(late, EventID::WinLevel, EventType::Late);
  On(normal, EventID::WinLevel, EventType::Normal);
  On(early, EventID::WinLevel, EventType::Early);
  bus.PostEvent(EventID::WinLevel, 5);
  EXPECT_EQ(trace, (std::vector<std::string>{"early:5", "normal:5", "late:5"}));
}

// In the first post b still runs although a removed it, and d waits, because the Normal list was
// fixed when that band began. The Late list is read afterwards, so c is called at once.
TEST_F(Bus, ChangesDuringABandWaitForTheNextPostButLaterBandsSeeThem) {
  auto *a = Make("a"), *b = Make("b"), *c = Make("c"), *d = Make("d");
  // a removes b (same band) and registers d in the same band and in Late.
  a->extra = [&](const EventParam&) {
    bus.RemoveListener(EventID::InitLevel, b->Cb());
    On(d, EventID::InitLevel, EventType::Normal);
    On(c, EventID::InitLevel, EventType::Late);
  };
  On(a, EventID::InitLevel);
  On(b, EventID::InitLevel);
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
  // Without this the second post would register d and c once more.
  a->extra = nullptr;
  trace.clear();
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "d", "c"}));
}

// If the inner post were queued until the outer one ended, the trace would read outer, after,
// inner.
TEST_F(Bus, NestedPostRunsToItsEndInsideTheHandler) {
  auto *outer = Make("outer"), *inner = Make("inner"), *after = Make("after");
  outer->extra = [&](const EventParam&) { bus.PostEvent(EventID::ShowSplash); };
  On(outer, EventID::InitLevel);
  On(after, EventID::InitLevel);
  On(inner, EventID::ShowSplash);
  bus.PostEvent(EventID::InitLevel);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer", "inner", "after"}));
}

TEST_F(Bus, RemovalTakesTheLastEqualRegistrationFromEveryBand) {
  auto *a = Make("a"), *b = Make("b");
  On(a, EventID::ShowHint);
  On(b, EventID::ShowHint);
  On(a, EventID::ShowHint);
  On(a, EventID::ShowHint, EventType::Late);
  a->connections.push_back(bus.RegisterListener(EventID::ShowHint, EventCallback::Of(a, &Listener::Other)));
  // Before this, Normal holds a, b, a, a.other and Late holds a. One match goes from each band:
  // the second a from Normal and the only one from Late. a.other stays because its handler
  // differs.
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
  On(a, EventID::Replay);
  bus.RemoveListener(EventID::Replay, a->Cb());
  // The key is still in the map although its list has no listener left; the post below takes it
  // out.
  EXPECT_EQ(bus.Band(EventType::Normal).count(EventID::Replay), 1u);
  bus.PostEvent(EventID::Replay);
  EXPECT_EQ(bus.Band(EventType::Normal).count(EventID::Replay), 0u);
  EXPECT_TRUE(trace.empty());
  bus.PostEvent(static_cast<EventID>(12345));  // not in the table: a no-op
}

TEST_F(Bus, OutOfRangeBandRegistersNothing) {
  auto* a = Make("a");
  On(a, EventID::Replay, static_cast<EventType>(3));
  On(a, EventID::Replay, static_cast<EventType>(-1));
  // RegisterListener still returns a connection for a bad band, one that was never connected.
  EXPECT_FALSE(a->connections[0].Connected());
  for (auto t : {EventType::Early, EventType::Normal, EventType::Late}) EXPECT_TRUE(bus.Band(t).empty());
}

TEST_F(Bus, AThrowingHandlerEndsThePostAndReachesThePoster) {
  auto *a = Make("a"), *b = Make("b"), *c = Make("c");
  a->extra = [](const EventParam&) { throw std::runtime_error("bad payload"); };
  On(a, EventID::WinLevel, EventType::Early);
  On(b, EventID::WinLevel, EventType::Early);
  On(c, EventID::WinLevel);
  EXPECT_THROW(bus.PostEvent(EventID::WinLevel), std::runtime_error);
  // b shares a's band and c is in a later one; neither is reached once a throws.
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(Bus, ADestroyedOwnerIsNeverCalledAndItsRegistrationsGo) {
  auto *gone = Make("gone"), *stays = Make("stays");
  On(gone, EventID::ShowHome);
  On(stays, EventID::ShowHome);
  // A handle kept elsewhere outlives the owner's memory; the owner's death alone ends it.
  EventConnection kept = bus.RegisterListener(EventID::ShowHome, gone->Cb(), EventType::Late);
  scene().Destroy(&gone->gameObject());  // dead, memory still there
  EXPECT_FALSE(kept.Connected());
  bus.PostEvent(EventID::ShowHome);
  EXPECT_EQ(trace, (std::vector<std::string>{"stays"}));
  EXPECT_EQ(Registered(EventID::ShowHome), 1u);  // pruned once met, connections or not
  EXPECT_EQ(Registered(EventID::ShowHome, EventType::Late), 0u);
  // From here `gone` points to freed memory and must not be used.
  Frames(1);  // the owner's memory goes, and its connections with it
  bus.PostEvent(EventID::ShowHome);
  // The trace was not cleared between the posts, so each adds one "stays".
  EXPECT_EQ(trace, (std::vector<std::string>{"stays", "stays"}));
}

TEST_F(Bus, AConnectionRemovesExactlyItsOwnRegistrationFromTheNextPostOn) {
  auto *a = Make("a"), *b = Make("b");
  // Held in locals instead of through On, so that each registration can be dropped on its own.
  EventConnection first = bus.RegisterListener(EventID::ShowHint, a->Cb());
  EventConnection second = bus.RegisterListener(EventID::ShowHint, a->Cb());
  EventConnection ofB = bus.RegisterListener(EventID::ShowHint, b->Cb());
  // Dropped during a post, b is still called by that post (the list that stood when it began).
  a->extra = [&](const EventParam&) { ofB = {}; };
  bus.PostEvent(EventID::ShowHint);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));
  EXPECT_FALSE(ofB.Connected());
  a->extra = nullptr;
  trace.clear();
  // The identity removal takes the last equal one; the connection that held it then changes nothing.
  bus.RemoveListener(EventID::ShowHint, a->Cb());
  EXPECT_FALSE(second.Connected());
  // Its registration is already gone, so this must not take the equal one that `first` still
  // holds.
  second.Disconnect();
  EXPECT_TRUE(first.Connected());
  bus.PostEvent(EventID::ShowHint);
  EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
  // A moved connection keeps the registration; assigning over one drops the old registration.
  EventConnection moved = std::move(first);
  EXPECT_FALSE(first.Connected());
  EXPECT_TRUE(moved.Connected());
  // b is registered before the assignment drops a's registration, which leaves b as the only
  // listener.
  moved = bus.RegisterListener(EventID::ShowHint, b->Cb());
  trace.clear();
  bus.PostEvent(EventID::ShowHint);
  EXPECT_EQ(trace, (std::vector<std::string>{"b"}));
  // The bus may go first: a connection dropped after it is harmless.
  scene().Destroy(&bus.gameObject());
  // The dispatcher's memory goes in this frame, so `bus` must not be used below; the connection
  // has to notice by itself.
  Frames(1);
  EXPECT_FALSE(moved.Connected());
  moved.Disconnect();
}

TEST_F(Bus, APostAllocatesNothingOnceTheHandlerSetIsStable) {
  auto *a = Make("a"), *b = Make("b"), *c = Make("c");
  On(a, EventID::ChooseItem, EventType::Early);
  On(b, EventID::ChooseItem);
  On(c, EventID::ChooseItem);
  On(a, EventID::ChooseItem, EventType::Late);
  uint64_t calls = 0;
  a->extra = [&](const EventParam&) { ++calls; };
  // The warm-up writes 4 entries and the measured loop 8 x 4 = 32, so the vector never grows while
  // counting; clear() keeps the capacity. The entries, such as "a:2", are short enough for the
  // string's own buffer.
  trace.reserve(64);
  const EventParam payload = 2;
  bus.PostEvent(EventID::ChooseItem, payload);  // warm up
  trace.clear();
  const uint64_t before = AllocationCount();
  for (int i = 0; i < 8; ++i) bus.PostEvent(EventID::ChooseItem, payload);
  // Taken before the next EXPECT, so that nothing the test framework allocates is counted.
  const uint64_t allocated = AllocationCount() - before;
  EXPECT_EQ(allocated, 0u);
  // a is registered in Early and in Late, so it runs twice a post: 2 calls in the warm-up and 8 x
  // 2 = 16 in the loop.
  EXPECT_EQ(calls, 2u + 16u);
}

TEST_F(Bus, ListHelperPostsOnlyInRange) {
  auto* a = Make("a");
  On(a, EventID::ShowSetting);
  auto* helper = Create("helper")->AddComponent<RaiseEventInListHelper>();
  helper->eventList = {EventID::ShowSetting};
  // With one event in the list only index 0 is valid; -1 and 1 are the nearest values on either
  // side.
  helper->In_Raise(-1);
  helper->In_Raise(1);
  EXPECT_TRUE(trace.empty());
  helper->In_Raise(0);
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace
}  // namespace mk::test
