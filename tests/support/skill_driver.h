#pragma once
// Skill driver: runs one skill call per cycle in a scene the test sets up
// (pose and ball in the world model, the camera's view of the ball and of
// the own feet) and tells which motion each call played, recognised from
// what it left in the joint control table.
//
// The perceived joint angles are held at 0 (the neck yaw at the pose's), so
// every joint target a keyframe motion asks for shows as a velocity; the
// recognition relies on that. With followJoints the joints instead move as
// the commands drive them (needed by the walking engine, whose start
// posture must actually be reached), and only the timer and the engine's
// own state tell what ran.

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "scenario.h"

namespace testsupport {

enum class Played {
  None,            // no joint commanded
  StaticWalk,
  TurnLeftSmall,   // TurnLeft(0)
  TurnLeftLarge,   // TurnLeft(1)
  TurnRightSmall,
  TurnRightLarge,
  Walk,            // keyframe forward walk
  StopWalk,
  WalkBack,
  StopWalkBack,
  WalkSmall,
  WalkBackSmall,
  MoveOne,         // side step Move(1)
  MoveOther,       // side step Move(-1)
  Step,
  Kick,
  WalkEngine,      // the model-based walk
  Unknown
};
const char* Name(Played p);
// Names separated by blanks, for comparing sequences with readable failures.
std::string Names(const std::vector<Played>& v);
// For test failure messages.
void PrintTo(Played p, std::ostream* os);

struct CallRecord {
  int result = 0;
  bool started = false;  // a keyframe motion began a gait cycle in this call
  Played played = Played::None;
  std::array<bool, 22> commanded{};
  std::array<double, 22> velocity{};
  std::string out;  // what the call printed
};

class SkillDriver {
 public:
  using SkillCall = std::function<int()>;

  // Robot 9 of the left team at the centre spot facing the opponent goal,
  // ball out of sight; every skill, motion and the walking engine reset, so
  // several drivers can follow one another in one test.
  SkillDriver();

  Scenario scene;
  bool followJoints = false;

  void SetPose(double x, double y, double facing, double headYaw = 0) { scene.SetPose(x, y, facing, headYaw); }
  void SetBall(double x, double y) { scene.SetBall(x, y); }
  // The camera's sighting of the ball and of the own feet from the next call
  // on (seen = false: the last sighting stays but the ball is not in view).
  void SeeFeet(const Polar& ball, const Polar& rfoot, const Polar& lfoot, bool seen = true);
  void LoseBall() { ballSeen_ = false; }

  // One cycle: clock and timer advance, the table is cleared, the skill runs.
  CallRecord Call(const SkillCall& call);
  // Calls until the skill returns a non-zero result or `limit` calls have
  // run; `between` (if given) runs after each call and may change the scene.
  std::vector<CallRecord> RunUntilDone(const SkillCall& call, int limit,
                                       const std::function<void(const CallRecord&)>& between = nullptr);

  // The motions begun by the given calls, in order.
  static std::vector<Played> Begun(const std::vector<CallRecord>& calls);
  // Recognises the motion of a table left by a call at its first step
  // (joints perceived at 0).
  static Played Recognise(const CallRecord& rec);

 private:
  bool feet_ = false;
  bool ballSeen_ = false;
  Polar ball_, rfoot_, lfoot_;
};

}  // namespace testsupport
