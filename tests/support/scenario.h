#pragma once
// Scenario driver: puts one robot into a scene (identity, play mode, true
// pose, ball, what the camera sees) and runs it cycle by cycle through the
// global subsystem objects, as the agent cycle would.
//
// Each Cycle() is one perceptor message 0.02 s after the previous one: the
// parser's records get this cycle's clock and sightings (computed from the
// true positions), then either the world model updates itself from them
// (updateWorld, the default) or, for tests of the layers above, the clock
// and play mode are copied into it and the pose, ball and flags set through
// this driver stay as they are. The shared timer advances by one step, then
// the step under test runs.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "sightings.h"

namespace testsupport {

class Scenario {
 public:
  // A robot whose identity (uniform number, side) has already arrived.
  Scenario(int unum, bool isLeft);

  void SetPlayMode(const std::string& mode);
  // True pose; also written into the world model as its belief.
  void SetPose(double x, double y, double facing, double headYaw = 0);
  // True ball position; also written into the world model.
  void SetBall(double x, double y);

  // What the camera reports from the next cycle on. Landmarks by Flag_ID.
  void ShowLandmarks(std::set<int> flagIds) { landmarks_ = std::move(flagIds); }
  void ShowBall(bool inView) { ballInView_ = inView; }
  // A player (uniform number n) whose head stands 0.4 m high at (x, y).
  void ShowTeamMate(int n, double x, double y) { mates_[n] = Vector(x, y, 0.4); }
  void ShowOpponent(int n, double x, double y) { opponents_[n] = Vector(x, y, 0.4); }
  void HideTeamMate(int n) { mates_.erase(n); }
  void HideOpponent(int n) { opponents_.erase(n); }
  void HideAll();

  // One message; step (if given) runs after the world model and the timer.
  void Cycle(const std::function<void()>& step = nullptr);
  // n messages, the step after each.
  void Run(int n, const std::function<void()>& step = nullptr);

  bool updateWorld = true;
  Pose truth;
  Vector ball;

 private:
  bool isLeft_;
  std::set<int> landmarks_;
  bool ballInView_ = false;
  std::map<int, Vector> mates_;
  std::map<int, Vector> opponents_;
};

}  // namespace testsupport
