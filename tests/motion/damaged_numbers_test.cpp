// Numbers the server cannot read never reach what the player sends. A
// perceptor number of hundreds of digits reads as inf (or NaN when its
// leading digits are zeros); the velocity and beam texts must not carry it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "support/loopback.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(DamagedNumbers, VelocityThatIsNoNumberIsWrittenAsAStop) {
  const double cases[] = {kInf, -kInf, kNaN, -kNaN, 1e307, -1e307};
  for (double v : cases) EXPECT_EQ(ACT.DealWithDouble(v), "0") << v;
  // Large finite velocities stay as they are.
  EXPECT_EQ(ACT.DealWithDouble(1e300), "1e+300");
}

TEST(DamagedNumbers, JointAngleOfHundredsOfDigitsGivesAReadableCommand) {
  const std::string message = testsupport::ReadFixture("playon.txt");
  ASSERT_FALSE(message.empty()) << "fixture missing";
  struct Case {
    const char* what;
    std::string angle;
  };
  const Case cases[] = {
      {"inf", "1" + std::string(400, '7')},
      {"-inf", "-" + std::string(400, '9')},
      {"nan", std::string(400, '0') + "1"},
  };
  for (const Case& c : cases) {
    std::string damaged = message;
    const std::string item = "(HJ (n hj2) (ax -0.00))";
    const std::size_t at = damaged.find(item);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, item.size(), "(HJ (n hj2) (ax " + c.angle + "))");
    SenseParse.Parse(damaged);
    wm.UpdateAll();
    ASSERT_FALSE(std::isfinite(wm.m_HJ[JID_HEAD_2].fAngle)) << c.what << ": damage not reproduced";
    ACT.ClearControl();
    const std::string cmd = ACT.MakeCommand();
    // The neck pitch is driven every cycle, so its item is there.
    EXPECT_NE(cmd.find("(he2 0)"), std::string::npos) << c.what << ": " << cmd;
    EXPECT_EQ(cmd.find("inf"), std::string::npos) << c.what << ": " << cmd;
    EXPECT_EQ(cmd.find("nan"), std::string::npos) << c.what << ": " << cmd;
  }
}

TEST(DamagedNumbers, BeamToAPositionThatIsNoNumberIsNotSent) {
  testsupport::LoopbackPeer peer;
  connection.SetHostIP("127.0.0.1");
  connection.SetHostPort(peer.Port());
  ASSERT_TRUE(connection.Connect());
  ASSERT_TRUE(peer.Accept());
  const Vector cases[] = {Vector(kNaN, 0, 0), Vector(-3, kInf, 0), Vector(-3, 1, -kInf)};
  for (const Vector& v : cases) EXPECT_FALSE(ACT.Beam(v));
  EXPECT_TRUE(ACT.Beam(Vector(-3, 1, 0)));
  std::string text;
  ASSERT_TRUE(peer.ReadFrame(text, 1000));
  EXPECT_EQ(text, "(beam -3 1 0)");  // the first and only frame sent
  connection.CloseConnection();
}

}  // namespace
