#pragma once
// The practice match: the robots of the connected players, the ball, the
// clocks and the play mode, and the rules applied to what players send. A
// kinematic world without physics: robots stand where they are placed or
// beamed, their joints turn at the commanded speeds, the ball stays where the
// scenario puts it.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "practice/commands.h"
#include "practice/field.h"
#include "practice/joints.h"
#include "practice/noise.h"
#include "practice/perceptor.h"
#include "practice/record.h"
#include "practice/timeline.h"
#include "practice/vision.h"

namespace practice {

// Where a robot stands once its player has sent init (in its team's frame).
struct Placement {
  Side side = Side::None;
  int unum = 0;
  Pose pose;
};

// A robot lies on its back or front from `from` to `to` scenario seconds.
struct FallSpec {
  Side side = Side::None;
  int unum = 0;
  Posture posture = Posture::OnBack;
  double from = 0, to = 0;
};

// The ball moves to (x, y) at scenario time `at` (global frame).
struct BallMove {
  double at = 0, x = 0, y = 0;
};

// A robot whose camera shows no goal posts or corner flags.
struct NoLandmarks {
  Side side = Side::None;
  int unum = 0;
};

struct Scenario {
  Timeline timeline;
  std::vector<BallMove> ball;
  std::vector<Placement> placements;
  std::vector<FallSpec> falls;
  std::vector<NoLandmarks> noLandmarks;
  int players = 1;  // the scenario clock starts once this many players have sent init
  bool noise = false;
  unsigned seed = 1;
  bool hearTeam = false;  // speaker's team name before the time in hear items
};

struct Robot {
  int conn = 0;
  bool sceneDone = false;
  bool initDone = false;
  std::string team;
  Side side = Side::None;
  int unum = 0;
  bool identityPending = false;  // the next message carries (unum) and (team)
  Pose pose;                      // global frame
  Joints joints;
  Posture posture = Posture::Standing;
  int postureCycles = 0;  // cycles spent in the current posture
  std::string said;       // spoken in this cycle, heard in the next
};

struct RobotView {
  Side side;
  int unum;
  std::string team;
  Pose pose;
  Posture posture;
  bool gone = false;  // its player has left; the last pose is kept for the picture
};

struct Snapshot {
  long cycle = 0;
  double now = 0, gameTime = 0;
  std::string playMode, leftTeam, rightTeam;
  Vec3 ball;
  std::vector<RobotView> robots;
};

class World {
 public:
  World(const Scenario& scenario, std::ostream& log, Recorder& record);

  struct Outcome {
    bool close = false;    // the player broke the handshake: drop it
    bool answers = false;  // the message answers the current cycle
  };

  void Connect(int conn);
  Outcome Receive(int conn, const std::string& message);
  void Disconnect(int conn, const std::string& why);

  // The player has announced its robot and gets a message every cycle.
  bool Active(int conn) const;
  int ActiveCount() const;
  // Players that have completed init since the start.
  int JoinedCount() const { return joined_; }

  std::string PerceptorFor(int conn);
  // One simulation step of 0.02 s.
  void Step();

  long Cycle() const { return cycle_; }
  double Now() const { return cycle_ * kCycleSeconds; }
  double GameTime() const { return gameCycles_ * kCycleSeconds; }
  bool Started() const { return started_; }
  double ScenarioTime() const { return scenarioCycles_ * kCycleSeconds; }
  const std::string& PlayMode() const { return playMode_; }
  Vec3 Ball() const;
  const Robot* Find(Side side, int unum) const;
  const Robot* FindConn(int conn) const;
  Snapshot Snap() const;
  void Log(const std::string& line);
  Recorder& Record() { return record_; }

 private:
  Robot* Get(int conn);
  std::string Who(const Robot& r) const;
  JsonLine Event(const char* name, const Robot& r) const;
  bool Refuse(Robot& r, const std::string& why);
  bool HandleScene(Robot& r, const Commands& c);
  bool HandleInit(Robot& r, const Commands& c);
  void HandleBeam(Robot& r, const Commands& c);
  void HandleSay(Robot& r, const Commands& c);
  Pose StartPose(Side side, int unum) const;
  void UpdatePostures();
  void UpdatePlayMode();
  // Appends the See item of the robot's camera.
  void AppendSeeFor(std::string& out, const Robot& r);
  std::vector<std::string> HearsFor(const Robot& r) const;

  struct Voice {
    int conn;
    std::string team;
    Vec3 from;
    std::string text;
  };

  Scenario scenario_;
  std::ostream& log_;
  Recorder& record_;
  SensorNoise noise_;
  std::map<int, Robot> robots_;  // by connection, in joining order
  std::string leftTeam_, rightTeam_;
  std::vector<Voice> voices_;  // heard in the current cycle
  std::vector<RobotView> departed_;
  // The robots as cameras see them (SeeFor), worked out once for all viewers
  // and again after anything may have moved them; with the connection of each.
  std::vector<SeenBody> bodies_;
  std::vector<int> bodyConns_;
  bool bodiesValid_ = false;
  long cycle_ = 0;
  long gameCycles_ = 0;
  long scenarioCycles_ = 0;
  bool started_ = false;
  int joined_ = 0;
  std::string playMode_;
};

}  // namespace practice
