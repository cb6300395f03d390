// The parser on a recorded stream of the real server: two robots of the left
// team after their beams, the kick-off, the trainer switching to PlayOn,
// placing the ball at (1.5, -2) and moving robot 7 to (-2, 1) and robot 1
// to (-1.9, 1.1) facing each other, so that both fall; then, five seconds
// later (the frames between are left out), robot 3 of a second team joining
// (new full scenes). The values
// asserted come from those commands and the field, not from the parser.
#include <gtest/gtest.h>

#include <cmath>

#include "realmonitor/recording.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Scene;
using realmonitor::Truth;
using realmonitortest::ReplayRecording;
using realmonitortest::RecordingFrames;
using realmonitortest::Replayed;

double Distance2d(const double a[3], double x, double y) { return std::hypot(a[0] - x, a[1] - y); }

TEST(RecordedStream, EveryFrameIsReadAndFullScenesAreTheRSGFrames) {
  const std::vector<std::string> frames = RecordingFrames();
  const std::vector<Replayed> replay = ReplayRecording();
  ASSERT_GE(frames.size(), 40u);
  ASSERT_EQ(replay.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const bool full = frames[i].find(")(RSG 0 1)(") != std::string::npos;
    const bool update = frames[i].find(")(RDS 0 1)(") != std::string::npos;
    ASSERT_NE(full, update) << "frame " << i;
    EXPECT_EQ(replay[i].applied, full ? Scene::Applied::kFull : Scene::Applied::kUpdate) << "frame " << i;
  }
}

TEST(RecordedStream, FirstFrameShowsTheBeamedTeamBeforeKickOff) {
  const std::vector<Replayed> replay = ReplayRecording();
  const Truth& t = replay.front().truth;
  EXPECT_EQ(t.playMode, "KickOff_Left");
  EXPECT_EQ(t.half, 1);
  EXPECT_EQ(t.teamLeft, "Alpha");
  EXPECT_EQ(t.teamRight, "");
  EXPECT_EQ(t.scoreLeft, 0);
  EXPECT_EQ(t.scoreRight, 0);
  EXPECT_GT(t.time, 0);
  ASSERT_TRUE(t.ballKnown);
  // The referee keeps the ball on the centre spot before the kick-off.
  EXPECT_LT(Distance2d(t.ball, 0, 0), 0.01);
  EXPECT_NEAR(t.ball[2], 0.042, 0.005);
  ASSERT_EQ(t.robots.size(), 2u);
  for (const RobotTruth& r : t.robots) {
    EXPECT_EQ(r.side, "left");
    EXPECT_TRUE(r.upright) << r.unum;
    // Standing: the torso well above the ground, inside the own half.
    EXPECT_GT(r.pos[2], 0.25) << r.unum;
    EXPECT_LT(r.pos[0], 0) << r.unum;
    EXPECT_NEAR(std::hypot(r.up[0], r.up[1], r.up[2]), 1.0, 1e-3);
  }
  EXPECT_EQ(t.robots[0].unum, 1);
  EXPECT_EQ(t.robots[1].unum, 7);
  // The goalie stands in front of its own goal.
  EXPECT_LT(t.robots[0].pos[0], -9.5);
}

TEST(RecordedStream, TrainerPlacementsShowAndTheRestingBallStays) {
  const std::vector<Replayed> replay = ReplayRecording();
  // The first frame with the ball away from the centre carries the placement.
  size_t placed = 0;
  while (placed < replay.size() && Distance2d(replay[placed].truth.ball, 0, 0) < 0.5) ++placed;
  ASSERT_LT(placed, 10u);
  for (size_t i = placed; i < replay.size(); ++i) {
    // A ball at rest is sent no more, so this holds only if every update
    // keeps what it does not mention.
    EXPECT_LT(Distance2d(replay[i].truth.ball, 1.5, -2.0), 0.01) << "frame " << i;
    EXPECT_NEAR(replay[i].truth.ball[2], 0.042, 0.005) << "frame " << i;
  }
  // Both robots were moved next to each other on the same frames.
  const Truth& t = replay[placed + 2].truth;
  const RobotTruth* seven = t.Robot("left", 7);
  const RobotTruth* one = t.Robot("left", 1);
  ASSERT_NE(seven, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_LT(Distance2d(seven->pos, -2.0, 1.0), 0.2);
  EXPECT_LT(Distance2d(one->pos, -1.9, 1.1), 0.2);
  EXPECT_EQ(t.playMode, "PlayOn");
}

TEST(RecordedStream, GameTimeAdvancesByWholeCyclesBetweenFrames) {
  const std::vector<Replayed> replay = ReplayRecording();
  int steps = 0;
  for (size_t i = 1; i < replay.size(); ++i) {
    const double dt = replay[i].truth.time - replay[i - 1].truth.time;
    EXPECT_GE(dt, 0) << "frame " << i;
    const double cycles = dt / 0.02;
    EXPECT_NEAR(cycles, std::round(cycles), 0.05) << "frame " << i;
    if (dt > 0) ++steps;
  }
  EXPECT_GT(steps, 30);
}

TEST(RecordedStream, RobotsPushedTogetherFallAndThePathIsContinuous) {
  const std::vector<Replayed> replay = ReplayRecording();
  for (const int unum : {1, 7}) {
    bool fell = false;
    double lowest = 1;
    for (size_t i = 0; i < replay.size(); ++i) {
      const RobotTruth* r = replay[i].truth.Robot("left", unum);
      ASSERT_NE(r, nullptr) << "frame " << i;
      if (!r->upright) fell = true;
      lowest = std::min(lowest, r->pos[2]);
      // The recording leaves out five seconds before the second team joins.
      if (i > 5 && replay[i].truth.time - replay[i - 1].truth.time < 0.1) {
        // After the trainer's moves the torso moves only as physics allows.
        const RobotTruth* before = replay[i - 1].truth.Robot("left", unum);
        EXPECT_LT(std::hypot(r->pos[0] - before->pos[0], r->pos[1] - before->pos[1], r->pos[2] - before->pos[2]),
                  0.3)
            << "robot " << unum << " frame " << i;
      }
    }
    EXPECT_TRUE(fell) << unum;
    // Lying: the torso near the ground.
    EXPECT_LT(lowest, 0.16) << unum;
    // Upright exactly when the up-axis is within 45 degrees of vertical.
    for (const Replayed& f : replay) {
      const RobotTruth* r = f.truth.Robot("left", unum);
      const double tilt = std::acos(r->up[2] / std::hypot(r->up[0], r->up[1], r->up[2])) * 180 / M_PI;
      EXPECT_EQ(r->upright, tilt <= 45.0) << tilt;
    }
  }
}

TEST(RecordedStream, ASecondTeamJoiningBringsANewSceneWithItsRobot) {
  const std::vector<Replayed> replay = ReplayRecording();
  size_t joined = 0;
  while (joined < replay.size() && replay[joined].truth.Robot("right", 3) == nullptr) ++joined;
  ASSERT_LT(joined, replay.size());
  // The robot shows in a full scene; the scenes before it, while its body
  // is put together, do not yet name its side.
  EXPECT_EQ(replay[joined].applied, Scene::Applied::kFull);
  for (size_t i = joined; i < replay.size(); ++i) {
    const Truth& t = replay[i].truth;
    EXPECT_EQ(t.teamRight, "Beta");
    ASSERT_EQ(t.robots.size(), 3u);
    // Left side first, then by number.
    EXPECT_EQ(t.robots[0].unum, 1);
    EXPECT_EQ(t.robots[1].unum, 7);
    EXPECT_EQ(t.robots[2].side, "right");
  }
  // A new robot appears above the right team's corner of the field.
  const RobotTruth* three = replay[joined].truth.Robot("right", 3);
  EXPECT_GT(three->pos[0], 9);
  EXPECT_GT(three->pos[1], 5);
  // The fallen goalie is still down in the new scene.
  EXPECT_FALSE(replay[joined].truth.Robot("left", 1)->upright);
}

}  // namespace
