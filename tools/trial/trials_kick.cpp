// Kick trials. Each waits until the game is running (PlayOn) and the ball,
// put down by whoever runs the trial, is seen close in front of the robot;
// then it plays the kick under test and the return to the walking posture,
// and stands. KICK_TRACE=1 writes one line per cycle to the console: server time,
// timer step, the kicking leg's angles and commanded velocities.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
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
  char line[640];
  int n = std::snprintf(line, sizeof line, "%s t=%.2f game=%.2f step=%ld", what, wm.GetServerTime(),
                        wm.GetGameTime(), timer.IsTimerRun() ? timer.GetTime() : -1L);
  for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j)
    n += std::snprintf(line + n, sizeof line - n, " %.1f/%.2f", wm.m_HJ[j].fAngle,
                       ACT.HJControl[j].bCtrled ? ACT.HJControl[j].fAngle : 0.0);
  const PolPosInfo& ball = SenseParse.m_PolBallPos;
  n += std::snprintf(line + n, sizeof line - n, " head %.1f %.1f ball %d %.2f %.1f %.1f",
                     wm.m_HJ[JID_HEAD_1].fAngle, wm.m_HJ[JID_HEAD_2].fAngle, ball.bCanSee ? 1 : 0,
                     ball.PolPos.Px, ball.PolPos.Py, ball.PolPos.Pz);
  if (wm.m_iUnum >= 1 && wm.m_iUnum <= 11) {
    const PlayerPolPosInfo& me = SenseParse.m_TeamMate[wm.m_iUnum - 1];
    std::snprintf(line + n, sizeof line - n, " rfoot %.1f %.1f lfoot %.1f %.1f", me.rfootPos.Py,
                  me.rfootPos.Pz, me.lfootPos.Py, me.lfootPos.Pz);
  }
  // Through the console, so that it interleaves with the skills' own lines.
  std::cout << line << '\n';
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

// The approach and the kick: walk up to a point 0.3 m behind the ball on
// the line from the goal through it (close enough for the approach to take
// over whatever the localisation error), then the approach state machine;
// when it gives up, or the player has drifted away from the ball, it walks
// up again.
Vector BehindBall(const Vector& vTarget, double dDist) {
  Vector v = wm.m_vBallPos - vTarget;
  v.Vz = 0;
  v.SetMod(dDist);
  Vector p = wm.m_vBallPos + v;
  p.Vz = 0;
  return p;
}

bool ApproachAndKick() {
  static int iStage = 0;  // 0 waiting, 1 walking, 2 approach, 3 done
  static bool bFinished = true;
  const Vector vTarget = wm.vGoalPos;
  if (iStage == 0 && BallReady(2.0)) iStage = 1;
  if (iStage == 1 && skill.WalkTo(BehindBall(vTarget, 0.3), false)) {
    skill.ClearAll();
    ACT.ClearAll();
    bFinished = true;
    iStage = 2;
  } else if (iStage == 2) {
    if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) < 0.4999 || !bFinished) {
      bFinished = skill.MicroAdjustForShoot(vTarget, false, false);
      // Ended without the ball gone: it gave up, so walk up again.
      if (bFinished) iStage = BallReady(0.8) ? 1 : 3;
    } else {
      skill.ClearAll();
      ACT.ClearAll();
      iStage = 1;
    }
  }
  Trace(iStage == 1 ? "walk" : iStage == 2 ? "appr" : iStage == 3 ? "done" : "wait");
  return iStage == 3;
}

// Takes the walking posture and marks time once in front of the ball (as
// the approach does before its kickability test), then reports what it
// sees: the feet's lateral and forward offsets from the ball (stdout, one
// line per cycle for a second).
bool FeetView() {
  static int iStage = 0;  // 0 waiting, 1 posture, 2 marking time, then counting cycles
  if (iStage == 0 && BallReady(0.6)) iStage = 1;
  if (iStage == 1 && naowalk.ExecutePrepare()) iStage = 2;
  if (iStage == 2 && ACT.StaticWalk()) iStage = 3;
  if (iStage >= 3) {
    const skillparts::FeetView f = skillparts::SeeFeet();
    std::printf("feet R lateral %.1f forward %.1f L lateral %.1f forward %.1f ball %.3f seen %d\n",
                f.RLateral, f.RForward, f.LLateral, f.LForward, SenseParse.m_PolBallPos.PolPos.Px,
                SenseParse.m_PolBallPos.bCanSee ? 1 : 0);
    ++iStage;
  }
  return iStage > 53;
}

// Takes the walking posture, then plays one stepping motion of the
// approach twice (the distance covered is read from the server's truth).
template <typename Motion>
bool TwoCycles(Motion motion) {
  static int iStage = 0;  // 0 waiting, 1 posture, 2-3 the motion, 4 done
  if (iStage == 0 && BallReady(2.0)) iStage = 1;
  if (iStage == 1 && naowalk.ExecutePrepare()) iStage = 2;
  if ((iStage == 2 || iStage == 3) && motion()) ++iStage;
  Trace("cycles");
  return iStage == 4;
}

const TrialRegistration kRight{{"kick_right", "KickRight at a ball put in front of the robot",
                                [](int) { return KickThenPrepare([] { return ACT.KickRight(); }); }}};
const TrialRegistration kLeft{{"kick_left", "KickLeft at a ball put in front of the robot",
                               [](int) { return KickThenPrepare([] { return ACT.KickLeft(); }); }}};
const TrialRegistration kBall{{"kickball", "the kick skill (foot chosen from the sightings)",
                               [](int) { return KickThenPrepare([] { return skill.KickBall(false); }); }}};

const TrialRegistration kFeet{{"feet_view", "mark time in front of the ball, print the feet's offsets",
                               [](int) { return FeetView(); }}};
const TrialRegistration kStep8{{"step8", "two forward steps of the kick approach (Step 8)",
                                [](int) { return TwoCycles([] { return ACT.Step(8); }); }}};
const TrialRegistration kStep2{{"step2", "two backward steps of the kick approach (Step 2)",
                                [](int) { return TwoCycles([] { return ACT.Step(2); }); }}};
const TrialRegistration kWalk0{{"walk0", "two cycles of the keyframe walk the approach uses",
                                [](int) { return TwoCycles([] { return ACT.Walk(0, false); }); }}};
const TrialRegistration kApproach{{"approach_kick",
                                   "walk behind the ball, approach it and kick it at the goal",
                                   [](int) { return ApproachAndKick(); }}};

}  // namespace
