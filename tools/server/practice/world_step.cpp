// The per-cycle half of the world: stepping the clocks and the robots, and
// writing each robot's perceptor message.
#include <cmath>

#include "practice/perceptor.h"
#include "practice/world.h"

namespace practice {

namespace {

// A falling robot turns about its lateral axis for this many cycles (90
// degrees at 450 degrees per second), then lies still.
constexpr int kFallCycles = 10;
constexpr double kFallRate = 450;
constexpr double kGravity = 9.81;

}  // namespace

// Walks the moves sorted by the constructor, so the last one due stands. Until the first is due,
// the ball lies on the origin.
Vec3 World::Ball() const {
  Vec3 ball{0, 0, kBallRadius};
  const double t = ScenarioTime();
  for (const auto& m : scenario_.ball)
    if (m.at <= t + 1e-9) ball = {m.x, m.y, kBallRadius};
  return ball;
}

void World::Step() {
  bodiesValid_ = false;
  // Voices live for one cycle: what was said before this step replaces what was heard during the
  // last one.
  voices_.clear();
  for (auto& [conn, r] : robots_) {
    r.joints.Step(kCycleSeconds);
    // The voice comes from where the head is now, before UpdatePostures may change the robot's
    // posture below.
    if (!r.said.empty()) voices_.push_back({conn, r.team, PartsOf(r.pose, r.posture).head, r.said});
    r.said.clear();
    ++r.postureCycles;
  }
  ++cycle_;
  // playMode_ is still the mode of the cycle just ended, because UpdatePlayMode runs later. The
  // step that leaves BeforeKickOff therefore adds nothing to the game clock.
  if (GameClockRuns(playMode_)) ++gameCycles_;
  // The step that starts the scenario clock does not advance it, so the scenario begins at time 0.
  // Once started, it keeps running even if players leave.
  if (started_) {
    ++scenarioCycles_;
  } else if (joined_ >= scenario_.players) {
    started_ = true;
    Log("scenario clock started");
  }
  UpdatePlayMode();
  UpdatePostures();
}

// Samples the timeline once per step and acts only on a change, so a mode shorter than one cycle
// may never show up.
void World::UpdatePlayMode() {
  const std::string& mode = scenario_.timeline.ModeAt(ScenarioTime());
  if (mode == playMode_) return;
  playMode_ = mode;
  Log("play mode " + mode);
  JsonLine line;
  line.Add("cycle", cycle_).Add("time", Now()).Add("event", "playmode").Add("mode", mode);
  record_.Write(line);
}

// Works out each posture afresh from the scenario. A fall from 1 to 2 seconds covers times 1.00 to
// 1.98, and at 2.00 the robot stands again; where falls overlap, the last one listed wins. The
// started_ test keeps a fall at time 0 from applying while the clock still waits for players.
void World::UpdatePostures() {
  const double t = ScenarioTime();
  for (auto& [conn, r] : robots_) {
    if (!r.initDone) continue;
    Posture posture = Posture::Standing;
    for (const auto& f : scenario_.falls)
      if (started_ && f.side == r.side && f.unum == r.unum && t >= f.from - 1e-9 && t < f.to - 1e-9)
        posture = f.posture;
    if (posture == r.posture) continue;
    r.posture = posture;
    r.postureCycles = 0;
    const char* name = posture == Posture::OnBack ? "on its back" : posture == Posture::OnFront ? "on its front"
                                                                                                 : "standing";
    Log(Who(r) + " is " + name);
    record_.Write(Event("posture", r).Add("posture", posture == Posture::OnBack    ? "back"
                                                     : posture == Posture::OnFront ? "front"
                                                                                   : "standing"));
  }
}

void World::AppendSeeFor(std::string& out, const Robot& r) {
  if (!bodiesValid_) {
    bodies_.clear();
    bodyConns_.clear();
    for (const auto& [conn, other] : robots_) {
      if (!other.initDone) continue;
      bodies_.push_back({other.team, other.unum, false, PartsOf(other.pose, other.posture)});
      bodyConns_.push_back(conn);
    }
    bodiesValid_ = true;
  }
  // The list of bodies is shared by all viewers, but self depends on who is looking, so it must be
  // set again on each call, even when the list was not rebuilt.
  for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i].self = bodyConns_[i] == r.conn;
  const Camera camera = CameraOf(r.pose, r.posture, r.joints.Angle(kHeadYaw), r.joints.Angle(kHeadPitch));
  bool landmarks = true;
  for (const auto& n : scenario_.noLandmarks) landmarks = landmarks && !(n.side == r.side && n.unum == r.unum);
  AppendSeeItem(out, camera, Ball(), bodies_, noise_, landmarks);
}

std::vector<std::string> World::HearsFor(const Robot& r) const {
  std::vector<std::string> items;
  const Camera camera = CameraOf(r.pose, r.posture, r.joints.Angle(kHeadYaw), r.joints.Angle(kHeadPitch));
  for (const auto& v : voices_) {
    const std::string team = scenario_.hearTeam ? v.team : std::string();
    if (v.conn == r.conn) {
      items.push_back(HearItem(team, GameTime(), true, 0, v.text));
      continue;
    }
    // The direction is relative to the camera, not the field: a speaker at bearing 120 heard by a
    // robot whose camera faces 90 is reported at 30.
    const double bearing = std::atan2(v.from.y - camera.pos.y, v.from.x - camera.pos.x) * 180 / M_PI;
    items.push_back(HearItem(team, GameTime(), false, NormalizeDeg(bearing - camera.yaw), v.text));
  }
  return items;
}

// Call this once per robot and cycle: it uses up identityPending, so a second call would leave out
// the number and team. Before init the report holds only the clocks, play mode and joints, and
// without a scene the result is empty.
std::string World::PerceptorFor(int conn) {
  Robot* r = Get(conn);
  if (!r || !r->sceneDone) return "";
  RobotReport rep;
  rep.now = Now();
  rep.gameTime = GameTime();
  rep.playMode = playMode_;
  rep.identity = r->identityPending;
  r->identityPending = false;
  rep.unum = r->unum;
  rep.side = r->side;
  for (int j = 0; j < kJointCount; ++j) rep.joints[j] = noise_.JointAngle(r->joints.Angle(j));
  if (r->initDone) {
    rep.feetOnGround = true;
    switch (r->posture) {
      case Posture::Standing:
        rep.acc = {0, 0, kGravity};
        rep.footCentre = {0, -0.01, -0.02};
        rep.footForce = {0, 0, 22.59};
        break;
      case Posture::OnBack:
      case Posture::OnFront: {
        const double sign = r->posture == Posture::OnBack ? 1 : -1;
        rep.acc = {0, sign * kGravity, 0};
        // postureCycles is 0 in the cycle where the posture changes, so the turn is reported for
        // counts 0 to 9: ten cycles of 0.02 s at 450 degrees per second make 90 degrees.
        if (r->postureCycles < kFallCycles) rep.gyro.x = sign * kFallRate;
        // Lying, the feet touch the ground only at the heel (on the back) or
        // at the toes (on the front).
        rep.footCentre = {0, -sign * 0.08, -0.02};
        rep.footForce = {0, 0, 5.0};
        break;
      }
    }
    rep.gyro = {noise_.GyroRate(rep.gyro.x), noise_.GyroRate(rep.gyro.y), noise_.GyroRate(rep.gyro.z)};
    // Images come every third cycle, or 0.06 s. The test uses the world's cycle, so all robots see
    // in the same cycles and can share one list of bodies.
    if (cycle_ % 3 == 0) {
      rep.see.reserve(4096);
      AppendSeeFor(rep.see, *r);
    }
    rep.hears = HearsFor(*r);
  }
  return BuildPerceptorMessage(rep);
}

Snapshot World::Snap() const {
  Snapshot s;
  s.cycle = cycle_;
  s.now = Now();
  s.gameTime = GameTime();
  s.playMode = playMode_;
  s.leftTeam = leftTeam_;
  s.rightTeam = rightTeam_;
  s.ball = Ball();
  for (const auto& [conn, r] : robots_)
    if (r.initDone) s.robots.push_back({r.side, r.unum, r.team, r.pose, r.posture, false});
  // Players that left stay in the picture where they last stood, unless the
  // number has been taken again.
  for (auto it = departed_.rbegin(); it != departed_.rend(); ++it) {
    bool shown = false;
    for (const auto& v : s.robots) shown = shown || (v.side == it->side && v.unum == it->unum);
    if (!shown) s.robots.push_back(*it);
  }
  return s;
}

}  // namespace practice
