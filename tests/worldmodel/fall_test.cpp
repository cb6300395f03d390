#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace {

struct Sensors {
  double gx = 0, gy = 0;
  double lcx = 0, lcy = 0, rcx = 0, rcy = 0;
};

// Feeds the same readings for n cycles; returns the cycle (1-based) in which
// the flag first rose, 0 if it never did.
int CyclesUntil(const Sensors& s, int n, const bool& flag) {
  for (int i = 1; i <= n; ++i) {
    wm.m_Gyro.dx = s.gx;
    wm.m_Gyro.dy = s.gy;
    wm.m_frp_lf.cx = s.lcx;
    wm.m_frp_lf.cy = s.lcy;
    wm.m_frp_rf.cx = s.rcx;
    wm.m_frp_rf.cy = s.rcy;
    wm.UpdateRobotblance();
    if (flag) return i;
  }
  return 0;
}

void LowerAllCues() {
  for (bool WorldModel::*f :
       {&WorldModel::m_FRPIsLeftfall, &WorldModel::m_FRPIsRightfall, &WorldModel::m_GYRIsLeftfall,
        &WorldModel::m_GYRIsRightfall, &WorldModel::m_GYRIsCouch, &WorldModel::m_GYRIsGrovel,
        &WorldModel::m_cIsCouch, &WorldModel::m_cIsGrovel}) {
    wm.*f = false;
  }
}

struct Cue {
  const char* what;
  Sensors sensors;
  bool WorldModel::*flag;
  int risesIn;       // 0: never within 400 cycles
  bool fallsOver;    // IsFallOver once it rose
};

TEST(FallDetection, CycleCountsOfEachCue) {
  const Cue cues[] = {
      {"both feet at the toes", {0, 0, 0, 0.08, 0, 0.08}, &WorldModel::m_cIsGrovel, 41, true},
      {"both feet at the heels", {0, 0, 0, -0.08, 0, -0.09}, &WorldModel::m_cIsCouch, 41, true},
      {"only one foot at the toes", {0, 0, 0, 0.08, 0, 0.05}, &WorldModel::m_cIsGrovel, 0, false},
      {"pressure left by the sum", {0, 0, -0.05, 0, -0.03, 0}, &WorldModel::m_FRPIsLeftfall, 101, true},
      {"left sole edge, right foot unloaded", {0, 0, -0.04, 0.01, 0, -0.02}, &WorldModel::m_FRPIsLeftfall, 101, true},
      {"pressure right by the sum", {0, 0, 0.03, 0, 0.05, 0}, &WorldModel::m_FRPIsRightfall, 101, true},
      {"right sole edge, left foot centred", {0, 0, 0, 0, 0.04, 0}, &WorldModel::m_FRPIsRightfall, 101, true},
      {"neither pattern", {0, 0, -0.05, 0.01, 0.03, 0.01}, &WorldModel::m_FRPIsLeftfall, 0, false},
      // Left sole pinned while the feet are tipped: only the pinned count.
      {"left sole pinned", {0, 0, -0.04, 0.08, 0.05, 0}, &WorldModel::m_FRPIsLeftfall, 201, true},
      {"right sole pinned", {0, 0, 0.0, -0.08, 0.04, 0.0}, &WorldModel::m_FRPIsRightfall, 201, true},
      {"forward x rotation", {110, 0, 0, 0, 0, 0}, &WorldModel::m_GYRIsCouch, 23, false},
      {"backward x rotation", {-110, 0, 0, 0, 0, 0}, &WorldModel::m_GYRIsGrovel, 23, false},
      {"y rotation to the left", {0, -100, 0, 0, 0, 0}, &WorldModel::m_GYRIsLeftfall, 24, true},
      {"y rotation to the right", {0, 100, 0, 0, 0, 0}, &WorldModel::m_GYRIsRightfall, 24, true},
      {"rates of exactly 50", {50, 50, 0, 0, 0, 0}, &WorldModel::m_GYRIsCouch, 0, false},
  };
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.what);
    LowerAllCues();  // the detector's own counters go on
    testing::internal::CaptureStdout();
    // Start each case from a neutral history.
    CyclesUntil(Sensors{}, 30, wm.*c.flag);
    const int rose = CyclesUntil(c.sensors, 400, wm.*c.flag);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rose, c.risesIn);
    EXPECT_EQ(wm.IsFallOver(), c.fallsOver);
  }
}

TEST(FallDetection, AnInterruptedLieStartsAgain) {
  Sensors toes{0, 0, 0, 0.08, 0, 0.08};
  EXPECT_EQ(CyclesUntil(toes, 40, wm.m_cIsGrovel), 0);
  Sensors flat{};
  EXPECT_EQ(CyclesUntil(flat, 1, wm.m_cIsGrovel), 0);
  EXPECT_EQ(CyclesUntil(toes, 40, wm.m_cIsGrovel), 0);
  EXPECT_EQ(CyclesUntil(toes, 1, wm.m_cIsGrovel), 1);
  EXPECT_TRUE(wm.IsFallOver());
}

TEST(FallDetection, TheXCuesExcludeEachOther) {
  EXPECT_EQ(CyclesUntil({-110, 0, 0, 0, 0, 0}, 30, wm.m_GYRIsGrovel), 23);
  EXPECT_EQ(CyclesUntil({110, 0, 0, 0, 0, 0}, 100, wm.m_GYRIsCouch), 0);
  wm.m_GYRIsGrovel = false;  // as a get-up motion would
  EXPECT_EQ(CyclesUntil({110, 0, 0, 0, 0, 0}, 30, wm.m_GYRIsCouch), 1);
  EXPECT_EQ(CyclesUntil({-110, 0, 0, 0, 0, 0}, 100, wm.m_GYRIsGrovel), 0);
  EXPECT_FALSE(wm.IsFallOver());
}

TEST(FallDetection, YRatesAreTracedWithTheirSum) {
  testing::internal::CaptureStdout();
  CyclesUntil({0, 50, 0, 0, 0, 0}, 1, wm.m_GYRIsLeftfall);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  CyclesUntil({0, -100, 0, 0, 0, 0}, 2, wm.m_GYRIsLeftfall);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "-100  ,  -50-100  ,  -150");
}

TEST(FallDetection, SideCountersRestartWhenTheFeetTip) {
  // 100 cycles of the left pattern, one cycle tipped forward (the counter
  // stands still), then one more left cycle completes it.
  Sensors left{0, 0, -0.05, 0, -0.03, 0};
  EXPECT_EQ(CyclesUntil(left, 100, wm.m_FRPIsLeftfall), 0);
  Sensors tipped{0, 0, -0.05, 0.08, -0.03, 0};
  EXPECT_EQ(CyclesUntil(tipped, 1, wm.m_FRPIsLeftfall), 0);
  EXPECT_EQ(CyclesUntil(left, 1, wm.m_FRPIsLeftfall), 1);
  // A right cycle resets the left count.
  wm.m_FRPIsLeftfall = false;
  EXPECT_EQ(CyclesUntil(left, 100, wm.m_FRPIsLeftfall), 0);
  EXPECT_EQ(CyclesUntil({0, 0, 0.03, 0, 0.05, 0}, 1, wm.m_FRPIsRightfall), 0);
  EXPECT_EQ(CyclesUntil(left, 100, wm.m_FRPIsLeftfall), 0);
  EXPECT_EQ(CyclesUntil(left, 1, wm.m_FRPIsLeftfall), 1);
}

TEST(FallDetection, PinnedSolesAsTheServerWritesThem) {
  // The pinned-sole test compares with 0.04 exactly, as the parser reads it.
  const std::string msg =
      "(time (now 30.00))(GS (t 20.00) (pm PlayOn))"
      "(FRP (n rf) (c 0.04 0.00 -0.02) (f 0.00 0.00 22.59))"
      "(FRP (n lf) (c -0.04 0.00 -0.02) (f 0.00 0.00 22.59))";
  int left = 0;
  int right = 0;
  testing::internal::CaptureStdout();
  for (int cycle = 1; cycle <= 210; ++cycle) {
    SenseParse.Parse(msg);
    wm.UpdateAll();
    if (left == 0 && wm.m_FRPIsLeftfall) left = cycle;
    if (right == 0 && wm.m_FRPIsRightfall) right = cycle;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(left, 101);  // the sideways pattern (left sole on its edge)
  EXPECT_EQ(right, 201);
}

TEST(FallState, ResetOnlyByClearType1) {
  wm.m_FallState = FALL_DOWN;
  wm.m_cIsCouch = true;
  wm.UpdateFallState(0);
  EXPECT_EQ(wm.m_FallState, FALL_DOWN);
  EXPECT_TRUE(wm.m_cIsCouch);
  wm.UpdateFallState(1);
  EXPECT_EQ(wm.m_FallState, FALL_NONE);
}

// The accelerometer (torso frame, m/s^2) of a robot lying still, with both
// feet off the ground (no pressure item: all 0).
struct Lie {
  const char* what;
  double ax, ay, az;
  bool WorldModel::*flag;
  int risesIn;  // 0: never within 200 cycles
};

int LieCyclesUntil(const Lie& l, int n) {
  for (int i = 1; i <= n; ++i) {
    wm.m_Gyro = GyroInfo();
    wm.m_frp_lf = FRPInfo();
    wm.m_frp_rf = FRPInfo();
    wm.m_Acc.ax = l.ax;
    wm.m_Acc.ay = l.ay;
    wm.m_Acc.az = l.az;
    wm.UpdateRobotblance();
    if (wm.*l.flag) return i;
  }
  return 0;
}

TEST(FallDetection, LyingSeenByTheAccelerometerAsLongAsByThePressure) {
  const Lie lies[] = {
      {"on the back", 0, 9.81, 0.3, &WorldModel::m_cIsCouch, 41},
      {"on the back, rolled 30 degrees", 4.9, 8.5, -1.5, &WorldModel::m_cIsCouch, 41},
      {"on the front", 0.2, -9.8, 0.4, &WorldModel::m_cIsGrovel, 41},
      {"on the left side", 9.8, 0.5, 0.3, &WorldModel::m_FRPIsLeftfall, 41},
      {"on the right side", -9.8, 0.5, 0.3, &WorldModel::m_FRPIsRightfall, 41},
      {"standing", 0, -1.1, 9.75, &WorldModel::m_cIsCouch, 0},
      {"leaning back 40 degrees", 0, 6.3, 7.5, &WorldModel::m_cIsCouch, 0},
      {"no accelerometer item", 0, 0, 0, &WorldModel::m_cIsCouch, 0},
  };
  for (const Lie& l : lies) {
    SCOPED_TRACE(l.what);
    LowerAllCues();
    LieCyclesUntil({"neutral", 0, 0, 9.81, l.flag, 0}, 5);
    EXPECT_EQ(LieCyclesUntil(l, 200), l.risesIn);
    EXPECT_EQ(wm.IsFallOver(), l.risesIn > 0);
  }
}

TEST(FallDetection, AFootLeavingTheGroundDoesNotHideALieOnTheBack) {
  // Lying on the back the robot rocks: every tenth cycle one heel lifts and
  // its pressure item is missing. The pressure count restarts each time; the
  // accelerometer's does not.
  for (int i = 1; i <= 41; ++i) {
    wm.m_Acc.ay = 9.7;
    wm.m_Acc.az = -1.8;
    wm.m_frp_lf = FRPInfo();
    wm.m_frp_rf = FRPInfo();
    if (i % 10 != 0) {
      wm.m_frp_lf.cy = -0.08;
      wm.m_frp_lf.dz = 8;
    }
    wm.m_frp_rf.cy = -0.08;
    wm.m_frp_rf.dz = 12;
    wm.UpdateRobotblance();
    EXPECT_EQ(wm.m_cIsCouch, i == 41) << i;
  }
}

TEST(FallDetection, TheLyingCuesExcludeEachOther) {
  EXPECT_EQ(LieCyclesUntil({"front", 0, -9.8, 0.4, &WorldModel::m_cIsGrovel, 0}, 50), 41);
  EXPECT_EQ(LieCyclesUntil({"back", 0, 9.8, 0.4, &WorldModel::m_cIsCouch, 0}, 100), 0);
  EXPECT_FALSE(wm.m_cIsCouch);
}

// Face down with the knees bent the feet press on the same sole edge as the
// heels do face up: the foot pattern raises no back or front cue the
// accelerometer contradicts, and the accelerometer's own count decides.
TEST(FallDetection, AFootPatternTheAccelerometerContradictsRaisesNoCue) {
  struct Row {
    const char* what;
    double cy;      // both feet's pressure centre, forward
    double ay, az;  // accelerometer
    bool couch, grovel;  // raised by cycle 41
  };
  const Row rows[] = {
      {"heels pressed, lying face down", -0.08, -9.7, -1.2, false, true},
      {"toes pressed, lying face up", 0.08, 9.7, -1.0, true, false},
      {"heels pressed, lying face up", -0.08, 9.7, -1.0, true, false},
      {"toes pressed, lying face down", 0.08, -9.7, -1.2, false, true},
      {"heels pressed, torso upright (sitting)", -0.08, 1.0, 9.5, true, false},
      {"toes pressed, torso upright", 0.08, -1.0, 9.5, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    LowerAllCues();
    wm.UpdateFallState(1);  // a fresh start of every count
    testing::internal::CaptureStdout();
    for (int i = 0; i < 41; ++i) {
      wm.m_Gyro.dx = wm.m_Gyro.dy = 0;
      wm.m_Acc.ax = 0;
      wm.m_Acc.ay = r.ay;
      wm.m_Acc.az = r.az;
      wm.m_frp_lf = FRPInfo();
      wm.m_frp_rf = FRPInfo();
      wm.m_frp_lf.cy = wm.m_frp_rf.cy = r.cy;
      wm.m_frp_lf.dz = wm.m_frp_rf.dz = 10;
      wm.UpdateRobotblance();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wm.m_cIsCouch, r.couch);
    EXPECT_EQ(wm.m_cIsGrovel, r.grovel);
  }
}

TEST(FallDetection, ABeamLowersEveryCueAndRestartsTheCounts) {
  Sensors toes{0, 0, 0, 0.08, 0, 0.08};
  EXPECT_EQ(CyclesUntil(toes, 41, wm.m_cIsGrovel), 41);
  for (bool WorldModel::*f :
       {&WorldModel::m_FRPIsLeftfall, &WorldModel::m_FRPIsRightfall, &WorldModel::m_GYRIsLeftfall,
        &WorldModel::m_GYRIsRightfall, &WorldModel::m_GYRIsCouch, &WorldModel::m_FRPIsCouch,
        &WorldModel::m_FRPIsGrovel, &WorldModel::bHaveFallUp, &WorldModel::bHaveFallDown,
        &WorldModel::bHaveLeftfall, &WorldModel::bHaveRightfall}) {
    wm.*f = true;
  }
  wm.m_cIsGrovel = false;
  EXPECT_EQ(CyclesUntil(toes, 40, wm.m_cIsGrovel), 0);  // 40 of the next 41

  wm.UpdateFallState(1);  // a beam sequence has completed
  for (bool WorldModel::*f :
       {&WorldModel::m_FRPIsLeftfall, &WorldModel::m_FRPIsRightfall, &WorldModel::m_GYRIsLeftfall,
        &WorldModel::m_GYRIsRightfall, &WorldModel::m_GYRIsCouch, &WorldModel::m_GYRIsGrovel,
        &WorldModel::m_FRPIsCouch, &WorldModel::m_FRPIsGrovel, &WorldModel::m_cIsCouch,
        &WorldModel::m_cIsGrovel, &WorldModel::bHaveFallUp, &WorldModel::bHaveFallDown,
        &WorldModel::bHaveLeftfall, &WorldModel::bHaveRightfall}) {
    EXPECT_FALSE(wm.*f);
  }
  EXPECT_FALSE(wm.IsFallOver());
  // The count that was under way starts again from nothing.
  EXPECT_EQ(CyclesUntil(toes, 40, wm.m_cIsGrovel), 0);
  EXPECT_EQ(CyclesUntil(toes, 1, wm.m_cIsGrovel), 1);
}

TEST(Upright, GravityAlongTheTorsoAndTheWeightOnTheFeet) {
  struct Case {
    const char* what;
    double az;        // accelerometer along the torso's up axis
    double lfz, rfz;  // vertical force on each foot, N
    bool upright;
  };
  const Case cases[] = {
      {"standing on both feet", 9.75, 22.6, 22.6, true},
      {"standing on one foot", 9.5, 0, 45, true},
      {"leaning 30 degrees", 8.5, 20, 20, true},
      {"leaning 40 degrees", 7.5, 20, 20, false},
      {"sitting: torso upright, feet nearly unloaded", 9.8, 6, 7, false},
      {"lying on the back, heels down", 0.3, 8, 10, false},
      {"in the air", 9.81, 0, 0, false},
  };
  for (const Case& c : cases) {
    wm.m_Acc.az = c.az;
    wm.m_frp_lf.dz = c.lfz;
    wm.m_frp_rf.dz = c.rfz;
    EXPECT_EQ(wm.IsUpright(), c.upright) << c.what;
  }
}

}  // namespace
