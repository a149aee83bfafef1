/*
 * Posts seven events with different payloads and reads the trace back in the same order, one
 * "event" line for each post. Simple payloads appear as the line's argument, others as null.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "TraceCapture.h"
#include "core/EventDispatcher.h"

namespace mk::test {
namespace {

// Stands for a payload type the trace cannot write: its argument is null, as with no payload, but
// the event's name is kept.
struct Record {
  int x = 0;
};

class EventTrace : public EngineTest {};

TEST_F(EventTrace, EveryPostIsTracedWithItsNameAndPlainArgument) {
  TraceCapture trace;
  auto& bus = *EventDispatcher::Instance();
  // Traced whether or not anyone listens, before the handlers run.
  bus.PostEvent(EventID::InitLevel);
  bus.PostEvent(EventID::ChooseItem, 2);
  bus.PostEvent(EventID::HideSplash, true);
  bus.PostEvent(EventID::ShowSplash, 1.0f);
  bus.PostEvent(EventID::InitLevelInfo, std::string("Level_3"));
  bus.PostEvent(EventID::SelectItem, Record{4});
  bus.PostEvent(static_cast<EventID>(77));
  auto lines = trace.OfType("event");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["name"], "InitLevel");
  EXPECT_TRUE(lines[0]["arg"].is_null());
  EXPECT_EQ(lines[1]["arg"], 2);
  EXPECT_EQ(lines[2]["arg"], true);
  EXPECT_EQ(lines[3]["arg"], 1.0);
  EXPECT_EQ(lines[4]["arg"], "Level_3");
  EXPECT_TRUE(lines[5]["arg"].is_null());
  EXPECT_EQ(lines[5]["name"], "SelectItem");
  // A value without a name is traced as its number in text.
  EXPECT_EQ(lines[6]["name"], "77");
}

}  // namespace
}  // namespace mk::test
