// Kick trials. Each waits until the game is running (PlayOn) and the ball,
// put down by whoever runs the trial, is seen close in front of the robot;
// then it plays the kick under test and the return to the walking posture,
// and stands. KICK_TRACE=1 writes one line per cycle to stderr: server time,
// timer step, the kicking leg's angles and commanded velocities.
#include <cstdio>
#include <cstdlib>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "trial.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

bool BallReady(double dMaxDist) {
  const PolPosInfo& ball = SenseParse.m_PolBallPos;
  return wm.IsPlayOn() && ball.bCanSee && ball.PolPos.Px < dMaxDist;
}

void Trace(const char* what) {
  static const bool bOn = std::getenv("KICK_TRACE") != nullptr;
  if (!bOn) return;
  std::fprintf(stderr, "%s t=%.2f step=%ld", what, wm.GetServerTime(),
               timer.IsTimerRun() ? timer.GetTime() : -1L);
  for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j)
    std::fprintf(stderr, " %.1f/%.2f", wm.m_HJ[j].fAngle,
                 ACT.HJControl[j].bCtrled ? ACT.HJControl[j].fAngle : 0.0);
  std::fprintf(stderr, "\n");
}

// Waits for the ball, runs the motion to its end, then the walking posture.
template <typename Motion>
bool KickThenPrepare(Motion motion) {
  static int iStage = 0;  // 0 waiting, 1 kicking, 2 back to posture, 3 done
  if (iStage == 0 && BallReady(0.6)) iStage = 1;
  if (iStage == 1 && motion()) iStage = 2;
  if (iStage == 2 && naowalk.ExecutePrepare()) iStage = 3;
  Trace(iStage == 1 ? "kick" : iStage == 2 ? "prep" : "wait");
  return iStage == 3;
}

const TrialRegistration kRight{{"kick_right", "KickRight at a ball put in front of the robot",
                                [](int) { return KickThenPrepare([] { return ACT.KickRight(); }); }}};
const TrialRegistration kLeft{{"kick_left", "KickLeft at a ball put in front of the robot",
                               [](int) { return KickThenPrepare([] { return ACT.KickLeft(); }); }}};
const TrialRegistration kBall{{"kickball", "the kick skill (foot chosen from the sightings)",
                               [](int) { return KickThenPrepare([] { return skill.KickBall(false); }); }}};

}  // namespace
