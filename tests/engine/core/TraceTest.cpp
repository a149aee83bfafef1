/*
 * Checks the trace, which holds one JSON object per line. Tests open it through TraceCapture,
 * write with chained Trace::Line calls or through the log, and read the lines back as parsed JSON.
 * The frame and t fields follow the engine's clock, so frames are run between lines to tell them
 * apart.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TraceCapture.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace mk {
namespace {

using test::TraceCapture;

class TraceTest : public test::EngineTest {};

TEST_F(TraceTest, LinesCarryTimeFrameAndTypeOfTheFrameTheyWereWrittenIn) {
  TraceCapture trace;
  Trace::Line("state").Str("from", "INTRO").Str("to", "IDLE").Int("step", 2);
  Frames(90);
  // Raw inserts its text unquoted, so list reads back as a nested array and not as a string.
  Trace::Line("step").Int("index", 2).Num("ratio", 0.25).Bool("ok", true).Null("none").Raw("list", "[[0,\"A\"]]");
  auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[0]["t"], 0.0);
  EXPECT_EQ(lines[0]["type"], "state");
  EXPECT_EQ(lines[0]["to"], "IDLE");
  EXPECT_EQ(lines[1]["frame"], 90);
  // 90 frames of 1/60 s make 1.5 s.
  EXPECT_DOUBLE_EQ(lines[1]["t"].get<double>(), 1.5);
  EXPECT_EQ(lines[1]["ratio"], 0.25);
  EXPECT_EQ(lines[1]["ok"], true);
  EXPECT_TRUE(lines[1]["none"].is_null());
  EXPECT_EQ(lines[1]["list"][0][1], "A");
}

TEST_F(TraceTest, StringsStayValidJsonWhateverTheyHold) {
  TraceCapture trace;
  // The blanks after \xA9 and the last \xC3 end the hex escapes, which would otherwise swallow the
  // letters that follow.
  const std::string nasty = std::string("quote\" back\\ nl\n tab\t bell\x07 ") + "\xC3\xA9 bad\xFF\xC3 end";
  Trace::Line("log").Str("msg", nasty).Num("inf", 1.0 / 0.0);
  auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // \xFF cannot start a sequence and \xC3 lacks its continuation byte, so each becomes one U+FFFD
  // (EF BF BD); the well-formed \xC3\xA9 stays.
  EXPECT_EQ(lines[0]["msg"], "quote\" back\\ nl\n tab\t bell\x07 \xC3\xA9 bad\xEF\xBF\xBD\xEF\xBF\xBD end");
  // JSON has no infinity, so the number becomes null.
  EXPECT_TRUE(lines[0]["inf"].is_null());
}

TEST_F(TraceTest, WarningsAndErrorsOfTheLogAreTracedAndNothingElse) {
  TraceCapture trace;
  log::Info("[Test] info");
  log::Warn("[Test] careful");
  log::Error("[Test] broken");
  auto lines = trace.OfType("log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["level"], "warn");
  EXPECT_EQ(lines[0]["msg"], "[Test] careful");
  EXPECT_EQ(lines[1]["level"], "error");
}

TEST_F(TraceTest, ATraceOpenedMidRunStartsAtTheRunsClock) {
  Frames(30);
  TraceCapture trace;
  Trace::Line("state");
  Frames(1);
  Trace::Line("state");
  auto lines = trace.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["frame"], 30);
  // 30 frames are 0.5 s: time counts from the start of the run, not from the opening of the trace.
  EXPECT_DOUBLE_EQ(lines[0]["t"].get<double>(), 0.5);
  EXPECT_EQ(lines[1]["frame"], 31);
}

TEST_F(TraceTest, NothingIsWrittenOnceClosed) {
  TraceCapture trace;
  Trace::Line("state");
  Trace::Close();
  EXPECT_FALSE(Trace::On());
  Trace::Line("state");
  // A warning normally adds a "log" line, so the count of 1 covers this path as well as the direct
  // one.
  log::Warn("[Test] after close");
  EXPECT_EQ(trace.Lines().size(), 1u);
}

TEST_F(TraceTest, AFileThatCannotBeWrittenIsLoggedAndLeavesTheTraceOff) {
  EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.jsonl"));
  EXPECT_FALSE(Trace::On());
  EXPECT_EQ(logs.Count("[Trace] cannot write /nonexistent-folder/trace.jsonl"), 1);
}

}  // namespace
}  // namespace mk
