// Damaged monitor input is an error, never a crash: frames cut short,
// bytes changed, garbage, updates that do not fit the scene.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "monitor/frames.h"
#include "monitor/scene.h"
#include "realmonitor/recording.h"

namespace {

using realmonitor::Scene;
using realmonitor::Truth;

const std::string kFull =
    "((play_modes BeforeKickOff PlayOn)(time 1)(half 1)(play_mode 1)(team_left A))(RSG 0 1)("
    "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 2 3 0.04 1)(nd StaticMesh (load models/soccerball.obj)))"
    "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 -1 0 0.35 1)"
    "(nd TRF (SLT 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)"
    "(nd StaticMesh (load models/naobody0.obj)(resetMaterials matLeft matNum4 naowhite)))))";

TEST(DamagedInput, UpdatesThatDoNotFitTheSceneAreErrors) {
  struct Case {
    std::string frame;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"((time 1.02))(RDS 0 1)((nd(nd))(nd(nd(nd))))", true},
      {"((time 1.02))(RDS 0 1)((nd(nd))(nd(nd(nd)))(nd))", false},    // a node too many
      {"((time 1.02))(RDS 0 1)((nd(nd))(nd))", false},                // nodes missing
      {"((time 1.02))(RDS 0 1)((nd (SLT 1 2 3)(nd))(nd(nd(nd))))", false},  // short transform
      {"((time 1.02))(RDS 0 1)((nd (SLT 1 0 0 0 0 1 0 0 0 0 1 0 nan 0 0 1)(nd))(nd(nd(nd))))", false},
      {"((time 1.02))(XYZ 0 1)((nd(nd))(nd(nd(nd))))", false},
      {"((time 1.02))(RDS 0 1)", false},
      {"((time 1.02))(RDS 0 1)((nd(nd))(nd(nd(nd)))", false},  // unbalanced
      {"garbage", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Scene scene;
    ASSERT_EQ(scene.Apply(kFull), Scene::Applied::kFull);
    EXPECT_EQ(scene.Apply(c.frame) != Scene::Applied::kError, c.ok) << c.frame;
    if (!c.ok) {
      EXPECT_FALSE(scene.Error().empty()) << c.frame;
    }
    // Whatever happened, the truth can still be read.
    Truth t;
    scene.Fill(t);
    EXPECT_TRUE(t.ballKnown);
  }
}

TEST(DamagedInput, UpdateBeforeAnyFullSceneIsAnError) {
  Scene scene;
  EXPECT_EQ(scene.Apply("((time 1.02))(RDS 0 1)((nd(nd)))"), Scene::Applied::kError);
  Truth t;
  scene.Fill(t);
  EXPECT_FALSE(t.ballKnown);
  EXPECT_TRUE(t.robots.empty());
}

TEST(DamagedInput, OddValuesInTheStateAreIgnored) {
  Scene scene;
  ASSERT_EQ(scene.Apply(kFull), Scene::Applied::kFull);
  ASSERT_EQ(scene.Apply("((time x)(play_mode 99)(half)(score_left -3)(team_right (B)))(RDS 0 1)((nd(nd))(nd(nd(nd))))"),
            Scene::Applied::kUpdate);
  Truth t;
  scene.Fill(t);
  EXPECT_DOUBLE_EQ(t.time, 1);
  EXPECT_EQ(t.playMode, "99");  // no name in the list: the number
  EXPECT_EQ(t.half, 1);
  EXPECT_EQ(t.scoreLeft, 0);
  EXPECT_EQ(t.teamRight, "");
  ASSERT_EQ(t.robots.size(), 1u);
  EXPECT_EQ(t.robots[0].unum, 4);
  EXPECT_NEAR(t.robots[0].pos[2], 0.35, 1e-9);
}

// Every prefix length and thousands of changed bytes of recorded frames:
// the scene answers each with a result and the truth stays readable.
TEST(DamagedInput, CutAndChangedRecordedFramesNeverCrash) {
  const std::vector<std::string> frames = realmonitortest::RecordingFrames();
  ASSERT_GT(frames.size(), 10u);
  std::mt19937 rng(19);
  Truth t;
  for (size_t i = 0; i < frames.size(); i += 3) {
    const std::string& f = frames[i];
    for (size_t cut = 0; cut < f.size(); cut += 1 + f.size() / 97) {
      Scene scene;
      scene.Apply(frames[0]);
      scene.Apply(f.substr(0, cut));
      scene.Fill(t);
    }
    for (int k = 0; k < 40; ++k) {
      std::string g = f;
      for (int n = 0; n < 1 + k % 5; ++n) g[rng() % g.size()] = static_cast<char>(rng() % 256);
      Scene scene;
      scene.Apply(frames[0]);
      scene.Apply(g);
      scene.Fill(t);
      for (const auto& r : t.robots) EXPECT_TRUE(r.side == "left" || r.side == "right");
    }
  }
}

TEST(DamagedInput, RandomBytesThroughTheSplitterAndScene) {
  std::mt19937 rng(3);
  for (int run = 0; run < 200; ++run) {
    realmonitor::FrameSplitter splitter(1 << 16);
    Scene scene;
    std::string bytes(1 + rng() % 3000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() % 256);
    // Sometimes the bytes come framed, so the scene sees them too.
    if (run % 2 == 0) bytes = realmonitor::EncodeFrame(bytes);
    splitter.Append(bytes.data(), bytes.size());
    std::string frame;
    while (splitter.Next(frame) == realmonitor::FrameSplitter::Result::kFrame) scene.Apply(frame);
    Truth t;
    scene.Fill(t);
  }
}

}  // namespace
