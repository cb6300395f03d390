// Ball tracking of a field player's head, through the scenario driver:
// the head follows the ball while the player can localise and sees it, and
// scans when the ball has been out of sight for more than ten cycles.
#include <gtest/gtest.h>

#include <cmath>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "perception/soccertypes.h"
#include "support/motion_driver.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::MotionDriver;
using testsupport::Scenario;

class HeadTracking : public ::testing::Test {
 protected:
  HeadTracking() : scene(7, true) {
    scene.updateWorld = false;  // pose and ball as set here
    scene.SetPlayMode("PlayOn");
    scene.SetPose(-3, 2, 0);
    MotionDriver::SetJoint(JID_HEAD_2, -15);  // pitch already where far play wants it
  }

  // One cycle ending in the command builder; the yaw velocity it leaves.
  void CommandCycle() {
    scene.Cycle([] {
      ACT.ClearControl();
      ACT.MakeCommand();
    });
  }

  Scenario scene;
};

TEST_F(HeadTracking, FollowsASeenBallWhenItCanLocalise) {
  scene.SetBall(2, 4);  // about 5.4 m away, 21.8 degrees to the left
  scene.ShowLandmarks({F_F1R, F_F2R});
  scene.ShowBall(true);
  for (int cycle = 1; cycle <= 15; ++cycle) {
    CommandCycle();
    const double ballAng = SenseParse.m_PolBallPos.PolPos.Py;
    ASSERT_NEAR(ballAng, std::atan2(2, 5) * 180 / M_PI, 0.5);
    EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), ballAng * 0.1 * 0.85, 1e-9) << cycle;
  }
}

TEST_F(HeadTracking, ScansAfterTenCyclesWithoutSeeingTheBall) {
  scene.SetBall(2, 4);
  scene.ShowLandmarks({F_F1R, F_F2R});
  scene.ShowBall(false);
  for (int cycle = 1; cycle <= 10; ++cycle) {
    CommandCycle();
    EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1)) << cycle;
  }
  CommandCycle();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), -70 * 0.1 * 0.85, 1e-9);
}

TEST_F(HeadTracking, ASeenBallDoesNotStopTheScanWithoutLocalisation) {
  scene.SetBall(2, 4);
  scene.ShowBall(true);  // no landmark pair: localisation fails
  for (int cycle = 1; cycle <= 10; ++cycle) {
    CommandCycle();
    EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1)) << cycle;
  }
  CommandCycle();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), -70 * 0.1 * 0.85, 1e-9);
}

TEST_F(HeadTracking, NearBallOnlyCentresTheHeadButKeepsTheScanAway) {
  scene.SetBall(-2.5, 2);  // 0.5 m straight ahead
  scene.ShowLandmarks({F_F1R, F_F2R});
  scene.ShowBall(true);
  MotionDriver::SetJoint(JID_HEAD_2, -30);
  for (int cycle = 1; cycle <= 15; ++cycle) {
    CommandCycle();
    EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1)) << cycle;  // a = 0: centred
  }
}

// A ball believed 0.5 m ahead but out of sight, and no landmark pair: once
// the scan starts, it is not pulled back to the ball's last bearing.
TEST_F(HeadTracking, AnUnseenBallNearByLeavesTheYawToTheScan) {
  scene.SetBall(-2.5, 2);
  scene.ShowBall(false);
  MotionDriver::SetJoint(JID_HEAD_2, -30);
  for (int cycle = 1; cycle <= 11; ++cycle) {
    MotionDriver::SetJoint(JID_HEAD_1, -30);  // the sweep on its way to -70
    CommandCycle();
  }
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (-70 + 30) * 0.1 * 0.85, 1e-9);
}

}  // namespace
