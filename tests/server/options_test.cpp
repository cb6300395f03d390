/*
 * Checks how command-line arguments become ServerOptions: the values that hold when nothing is
 * given, a full set of options, and the refusal of unusable ones. ParseOptions fills the object
 * passed to it, returns whether it succeeded and leaves the reason for a failure in the error
 * text. Settings of the simulated match land in the nested scenario, the others directly in the
 * options.
 */
#include <gtest/gtest.h>

#include "practice/options.h"

using namespace practice;

namespace {

ServerOptions Parse(const std::vector<std::string>& args) {
  ServerOptions o;
  std::string error;
  // A fatal ASSERT cannot be used in a function that returns a value, so a failure is recorded
  // here and the caller carries on with what was parsed.
  EXPECT_TRUE(ParseOptions(args, o, error)) << error;
  return o;
}

}  // namespace

TEST(Options, Defaults) {
  const ServerOptions o = Parse({});
  EXPECT_EQ(o.host, "127.0.0.1");
  EXPECT_EQ(o.port, 3100);
  EXPECT_FALSE(o.realtime);
  EXPECT_EQ(o.scenario.players, 1);
  EXPECT_FALSE(o.scenario.noise);
  EXPECT_FALSE(o.scenario.hearTeam);
  EXPECT_EQ(o.scenario.timeline.ModeAt(100), "BeforeKickOff");
  EXPECT_TRUE(o.recordPath.empty());
  EXPECT_TRUE(o.svgPath.empty());
}

TEST(Options, ReadsEveryOption) {
  const ServerOptions o = Parse({"--host=127.0.0.2", "--port=0", "--realtime", "--reply-timeout=250", "--players=4",
                                 "--timeline=BeforeKickOff:1,PlayOn:2.5", "--ball=1.5,-2", "--ball=3,4@2.5",
                                 "--place=right:7:-3,2,45", "--fall=left:1:front:1-2.5", "--noise=42", "--hear-team",
                                 "--record=r.jsonl", "--svg=f.svg", "--svg-every=50", "--belief=left:7:p7.log",
                                 "--duration=12", "--wall-limit=30"});
  EXPECT_EQ(o.host, "127.0.0.2");
  EXPECT_EQ(o.port, 0);
  EXPECT_TRUE(o.realtime);
  EXPECT_EQ(o.replyTimeoutMs, 250);
  EXPECT_EQ(o.scenario.players, 4);
  // The numbers in the timeline are durations, not starting times, so the end is 1 + 2.5 = 3.5.
  EXPECT_DOUBLE_EQ(o.scenario.timeline.End(), 3.5);
  ASSERT_EQ(o.scenario.ball.size(), 2u);
  EXPECT_DOUBLE_EQ(o.scenario.ball[0].x, 1.5);
  EXPECT_DOUBLE_EQ(o.scenario.ball[0].y, -2);
  // Repeating --ball appends an entry. Without an @ part the entry applies from time 0.
  EXPECT_DOUBLE_EQ(o.scenario.ball[0].at, 0);
  EXPECT_DOUBLE_EQ(o.scenario.ball[1].at, 2.5);
  ASSERT_EQ(o.scenario.placements.size(), 1u);
  EXPECT_EQ(o.scenario.placements[0].side, Side::Right);
  EXPECT_EQ(o.scenario.placements[0].unum, 7);
  EXPECT_DOUBLE_EQ(o.scenario.placements[0].pose.x, -3);
  EXPECT_DOUBLE_EQ(o.scenario.placements[0].pose.angle, 45);
  ASSERT_EQ(o.scenario.falls.size(), 1u);
  EXPECT_EQ(o.scenario.falls[0].posture, Posture::OnFront);
  EXPECT_DOUBLE_EQ(o.scenario.falls[0].from, 1);
  EXPECT_DOUBLE_EQ(o.scenario.falls[0].to, 2.5);
  // One option does two things: --noise=42 turns the noise on and sets its seed.
  EXPECT_TRUE(o.scenario.noise);
  EXPECT_EQ(o.scenario.seed, 42u);
  EXPECT_TRUE(o.scenario.hearTeam);
  EXPECT_EQ(o.recordPath, "r.jsonl");
  EXPECT_EQ(o.svgPath, "f.svg");
  EXPECT_EQ(o.svgEvery, 50);
  ASSERT_EQ(o.beliefs.size(), 1u);
  EXPECT_EQ(o.beliefs[0].path, "p7.log");
  EXPECT_EQ(o.beliefs[0].unum, 7);
  EXPECT_DOUBLE_EQ(o.duration, 12);
  EXPECT_DOUBLE_EQ(o.wallLimit, 30);
}

TEST(Options, RejectsWhatItCannotUse) {
  // Each argument is tried alone on fresh options, so no earlier error can hide a missing one.
  // Among them are a uniform number above 11, a fall that ends before it starts, a switch given a
  // value and an option without one.
  for (const char* arg : {"--port=70000", "--port=abc", "--port=", "--host=localhost", "--players=-1",
                          "--timeline=Playon", "--ball=1", "--ball=1,2@-1", "--place=middle:1:0,0,0",
                          "--place=left:12:0,0,0", "--place=left:1:0,0", "--fall=left:1:side:1-2",
                          "--fall=left:1:back:2-1", "--reply-timeout=0", "--svg-every=0", "--belief=left:1:",
                          "--duration=-3", "--record=", "--frobnicate", "--realtime=yes", "--port"}) {
    ServerOptions o;
    std::string error;
    EXPECT_FALSE(ParseOptions({arg}, o, error)) << arg;
    EXPECT_FALSE(error.empty()) << arg;
  }
}
