#pragma once
// Decision driver: runs decision.Do() cycle by cycle in a scene set up through
// a Scenario (play mode, pose, ball; the world model is not recomputed) and
// records, per cycle, every skill, motion and beam request the decision made,
// the beam messages that actually left through the connection, Do's result
// and the motion phase afterwards.
//
// Requests are answered by the driver instead of the real skills and motions:
// by default "not finished yet" (false); a test chooses other answers per
// request name ("skill.WalkTo", "ACT.StaticWalk", ...). The resets
// ("skill.ClearAll", "ACT.ClearAll") and the beams ("ACT.Beam",
// "ACT.BeamAfterDelay") run for real unless answered; real beams are sent to
// a loopback peer and read back.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "loopback.h"
#include "scenario.h"

namespace testsupport {

class DecisionDriver {
 public:
  typedef std::function<bool(const DecisionCall&)> Answerer;

  // A robot with this uniform number on the given side, standing at the
  // origin, play mode BeforeKickOff.
  explicit DecisionDriver(int unum, bool isLeft = true);
  ~DecisionDriver();
  DecisionDriver(const DecisionDriver&) = delete;
  DecisionDriver& operator=(const DecisionDriver&) = delete;

  void SetPlayMode(const std::string& mode) { scene.SetPlayMode(mode); }
  void SetPose(double x, double y, double facing = 0) { scene.SetPose(x, y, facing); }
  void SetBall(double x, double y) { scene.SetBall(x, y); }

  // Every request of this name answered with a fixed result / by a function.
  void Answer(const std::string& name, bool result);
  void Answer(const std::string& name, Answerer answerer);
  // Answered true on the n-th request of this name from now (1 = the next
  // one) and false before; counting restarts after the true answer.
  void FinishOnCall(const std::string& name, int n);
  // Requests of this name run the real skill or motion.
  void RunReal(const std::string& name);

  // One cycle: clock and play mode into the world model, the timer, the
  // control table cleared, then decision.Do(). Returns Do's result.
  bool Cycle();
  // n cycles; the result of the last.
  bool Run(int n);

  // ---- what the last cycle did ----
  const std::vector<DecisionCall>& Calls() const { return calls_; }
  // Names of the requests, resets left out.
  std::vector<std::string> Actions() const;
  int Count(const std::string& name) const;
  bool Called(const std::string& name) const { return Count(name) > 0; }
  // The first request of this name (fails the test if there is none).
  DecisionCall First(const std::string& name) const;
  // Beam messages sent in the last cycle, e.g. "(beam -10.4 0 0)".
  const std::vector<std::string>& Beams() const { return beams_; }
  MOTION_STATE State() const { return decision.Motion_State; }
  // Forgets the requests recorded so far (for tests that call a behaviour
  // directly instead of through Cycle).
  void Forget() { calls_.clear(); }

  Scenario scene;

 private:
  std::optional<bool> OnRequest(const DecisionCall& call);

  std::unique_ptr<LoopbackPeer> peer_;
  std::map<std::string, Answerer> answers_;
  std::vector<DecisionCall> calls_;
  std::vector<std::string> beams_;
};

}  // namespace testsupport
