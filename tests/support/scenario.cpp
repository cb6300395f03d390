/*
 * Feeds a made-up scene to the global parser records, world model and timer. The setters store the
 * true scene and the world model's belief together; Cycle then works out sightings from the truth
 * and writes them before the world model runs. As those objects are global, the clock carries on
 * from one Scenario to the next, and two used in turn write over each other's state.
 */
#include "scenario.h"

#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

namespace {

// The team-situation record the entry point would allocate at start-up.
Strategy_Context gContext;

}  // namespace

Scenario::Scenario(int unum, bool isLeft) : isLeft_(isLeft) {
  // A record already in place is kept, so its contents outlive a single Scenario.
  if (wm.strategy_container == nullptr) wm.strategy_container = &gContext;
  SenseParse.m_iUnum = unum;
  SenseParse.m_bIsLeft = isLeft;
  wm.m_iUnum = unum;
  wm.m_bIsLeft = isLeft;
  wm.InitFlagPos();
}

void Scenario::SetPlayMode(const std::string& mode) {
  SenseParse.m_sPlayMode = mode;
  wm.m_sPlayMode = mode;
}

void Scenario::SetPose(double x, double y, double facing, double headYaw) {
  truth = Pose{x, y, facing, headYaw};
  wm.m_vSelfPos = Vector(x, y, 0);
  wm.m_dBodyAng = facing;
  wm.m_dFaceAng = facing + headYaw;
  SenseParse.m_HJ[0].fAngle = headYaw;
  wm.m_HJ[0].fAngle = headYaw;
}

void Scenario::SetBall(double x, double y) {
  ball = Vector(x, y, 0);
  // The world model gets the ball's centre, one radius up, while the true position stays at ground
  // level.
  wm.m_vBallPos = Vector(x, y, wm.m_dBallRadius);
}

void Scenario::HideAll() {
  landmarks_.clear();
  ballInView_ = false;
  mates_.clear();
  opponents_.clear();
}

void Scenario::Cycle(const std::function<void()>& step) {
  const double now = SenseParse.m_dServerTime + 0.02;
  SenseParse.m_dServerTime = now;
  SenseParse.m_dGameTime += 0.02;

  // Comes before the sightings are written, so that something hidden since the last cycle does not
  // still count as seen.
  SenseParse.ClearSeeFlag();
  for (int id : landmarks_) {
    PolPosInfo& flag = SenseParse.m_PolFlagPos[id];
    flag.PolPos = SightOf(truth, LandmarkPos(id, isLeft_));
    flag.dTime = now;
    flag.bCanSee = true;
  }
  if (ballInView_) {
    SenseParse.m_PolBallPos.PolPos = SightOf(truth, ball);
    SenseParse.m_PolBallPos.dTime = now;
    SenseParse.m_PolBallPos.bCanSee = true;
  }
  for (const auto& m : mates_) {
    // Uniform numbers start at 1, the records at 0: number 9 is in slot 8.
    PlayerPolPosInfo& rec = SenseParse.m_TeamMate[m.first - 1];
    rec.headPos = SightOf(truth, m.second);
    rec.dTime = now;
    rec.bCanSee = true;
  }
  for (const auto& o : opponents_) {
    PlayerPolPosInfo& rec = SenseParse.m_Opponent[o.first - 1];
    rec.headPos = SightOf(truth, o.second);
    rec.dTime = now;
    rec.bCanSee = true;
  }

  if (updateWorld) {
    wm.UpdateAll();
  } else {
    wm.m_dServerTime = now;
    wm.m_dGameTime = SenseParse.m_dGameTime;
    wm.m_sPlayMode = SenseParse.m_sPlayMode;
    wm.m_iCycle += 1;
  }
  timer.Update(1);
  if (step) step();
}

void Scenario::Run(int n, const std::function<void()>& step) {
  for (int i = 0; i < n; ++i) Cycle(step);
}

}  // namespace testsupport
