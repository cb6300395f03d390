// The JSON line other tools read: key names, order and values.
#include <gtest/gtest.h>

#include "monitor/truth.h"
#include "monitor/truth_json.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;

TEST(TruthJson, WritesTheAgreedSchema) {
  Truth t;
  t.time = 12.34;
  t.half = 2;
  t.playMode = "PlayOn";
  t.scoreLeft = 1;
  t.scoreRight = 3;
  t.teamLeft = "A";
  t.teamRight = "B";
  t.ballKnown = true;
  t.ball[0] = 1.5;
  t.ball[1] = -2;
  t.ball[2] = 0.042;
  RobotTruth r;
  r.side = "left";
  r.unum = 7;
  r.pos[0] = -1;
  r.pos[1] = 0.25;
  r.pos[2] = 0.33;
  r.up[0] = 1;
  r.up[2] = 0;
  r.upright = false;
  t.robots.push_back(r);
  // Times are written with three decimals, coordinates with four. The fwd axis and the y part of
  // up are not set above, so they show the defaults of RobotTruth.
  EXPECT_EQ(realmonitor::TruthJson(t, 1.2345),
            "{\"wall\":1.234,\"time\":12.340,\"half\":2,\"pm\":\"PlayOn\",\"score\":[1,3],\"teams\":[\"A\",\"B\"],"
            "\"ball\":[1.5000,-2.0000,0.0420],\"robots\":[{\"side\":\"left\",\"unum\":7,\"pos\":[-1.0000,0.2500,"
            "0.3300],\"up\":[1.0000,0.0000,0.0000],\"fwd\":[1.0000,0.0000,0.0000],\"upright\":false}]}");
}

TEST(TruthJson, EscapesNamesAndMarksAnUnknownBall) {
  Truth t;
  t.teamLeft = "a\"b\\c\x01\xc3";
  const std::string line = realmonitor::TruthJson(t, 0);
  EXPECT_NE(line.find("\"teams\":[\"a\\\"b\\\\c\\u0001\\u00c3\",\"\"]"), std::string::npos) << line;
  EXPECT_NE(line.find("\"ball\":null"), std::string::npos) << line;
  EXPECT_NE(line.find("\"robots\":[]"), std::string::npos) << line;
}

TEST(TruthJson, UprightMeansWithin45DegreesOfVertical) {
  struct Case {
    double up[3];
    bool upright;
  };
  // The limit is up[2] / length = cos 45, about 0.707: (0.70, 0, 0.714) tilts 44.4 degrees and
  // passes, (0.714, 0, 0.70) tilts 45.6 and fails. The last vector is about 2 long, so unit length
  // is not required; a zero vector counts as not upright.
  const Case cases[] = {{{0, 0, 1}, true},     {{0.70, 0, 0.714}, true}, {{0.714, 0, 0.70}, false},
                        {{0, 0, -1}, false},   {{0, 1, 0}, false},       {{0, 0, 0}, false},
                        {{0, 0.2, 2.0}, true}};
  for (const Case& c : cases) EXPECT_EQ(realmonitor::IsUpright(c.up), c.upright) << c.up[0] << " " << c.up[2];
}

}  // namespace
