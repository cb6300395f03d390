/*
 * Applies what players do to the match: opening a connection, sending messages and leaving.
 * Receive parses a message and passes it through scene, init, beam, joint speeds and say, in that
 * order; a refusal in the first two asks the caller to drop the connection, while a bad beam or
 * say is logged, recorded and ignored. Robots are keyed by connection, and init gives each a side
 * and number that no other present robot holds. Connecting, receiving and leaving clear
 * bodiesValid_, so that the next camera image is built from fresh poses.
 */
#include "practice/world.h"

#include <algorithm>

#include "practice/perceptor.h"

namespace practice {

namespace {

bool KnownScene(const std::string& path) {
  return path == "rsg/agent/nao/nao.rsg" || path == "rsg/agent/nao/nao_hetero.rsg";
}

}  // namespace

World::World(const Scenario& scenario, std::ostream& log, Recorder& record)
    : scenario_(scenario), log_(log), record_(record), noise_(scenario.noise, scenario.seed) {
  // Ball() lets the last move that is due win, which needs ascending times. The stable sort keeps
  // moves of equal time in their given order, so the later one listed counts.
  std::stable_sort(scenario_.ball.begin(), scenario_.ball.end(),
                   [](const BallMove& a, const BallMove& b) { return a.at < b.at; });
  playMode_ = scenario_.timeline.ModeAt(0);
}

void World::Log(const std::string& line) { log_ << "[cycle " << cycle_ << "] " << line << std::endl; }

Robot* World::Get(int conn) {
  auto it = robots_.find(conn);
  return it == robots_.end() ? nullptr : &it->second;
}

const Robot* World::FindConn(int conn) const {
  auto it = robots_.find(conn);
  return it == robots_.end() ? nullptr : &it->second;
}

// Robots without init are skipped, as their side and number are still defaults. Departed robots
// are not searched, so their numbers can be taken again.
const Robot* World::Find(Side side, int unum) const {
  for (const auto& [conn, r] : robots_)
    if (r.initDone && r.side == side && r.unum == unum) return &r;
  return nullptr;
}

bool World::Active(int conn) const {
  const Robot* r = FindConn(conn);
  return r && r->sceneDone;
}

int World::ActiveCount() const {
  int n = 0;
  for (const auto& [conn, r] : robots_) n += r.sceneDone ? 1 : 0;
  return n;
}

std::string World::Who(const Robot& r) const {
  if (!r.initDone) return "connection " + std::to_string(r.conn);
  return std::string("player ") + SideName(r.side) + " " + std::to_string(r.unum) + " (" + r.team + ")";
}

JsonLine World::Event(const char* name, const Robot& r) const {
  JsonLine line;
  line.Add("cycle", cycle_).Add("time", Now()).Add("event", name).Add("conn", r.conn);
  line.Add("team", r.team).Add("side", SideName(r.side)).Add("unum", r.unum);
  return line;
}

void World::Connect(int conn) {
  bodiesValid_ = false;
  Robot r;
  r.conn = conn;
  robots_[conn] = r;
  Log("connection " + std::to_string(conn) + " opened");
  record_.Write(Event("connect", robots_[conn]));
}

// r points into robots_, so the log, the record and the copy for the picture must all come before
// the erase. Team names stay reserved even when a team's last player leaves.
void World::Disconnect(int conn, const std::string& why) {
  Robot* r = Get(conn);
  if (!r) return;
  bodiesValid_ = false;
  Log(Who(*r) + " left: " + why);
  record_.Write(Event("disconnect", *r).Add("why", why));
  if (r->initDone) departed_.push_back({r->side, r->unum, r->team, r->pose, r->posture, true});
  robots_.erase(conn);
}

// Returns false so that a handler can refuse and fail in one statement; Receive turns that into
// Outcome::close. The robot stays in robots_ until Disconnect is called.
bool World::Refuse(Robot& r, const std::string& why) {
  Log(Who(r) + " refused: " + why);
  record_.Write(Event("refused", r).Add("why", why));
  return false;
}

World::Outcome World::Receive(int conn, const std::string& message) {
  Outcome out;
  Robot* r = Get(conn);
  if (!r) return out;
  bodiesValid_ = false;  // a message may place or beam the robot
  // Every message is recorded: build the line only when it is kept.
  if (record_.On()) record_.Write(Event("recv", *r).Add("msg", message));
  const Commands c = ParseCommands(message);
  for (const auto& problem : c.problems) {
    Log(Who(*r) + ": " + problem);
    record_.Write(Event("unparsed", *r).Add("why", problem));
  }
  // One message may carry scene, init and beam together: the scene is settled first, then init
  // sets the side that the beam needs. After a refusal the rest of the message is not applied.
  if (!HandleScene(*r, c) || !HandleInit(*r, c)) {
    out.close = true;
    return out;
  }
  HandleBeam(*r, c);
  // This only sets speeds; the angles change in Step. It needs no init, unlike beam and say.
  for (const auto& j : c.joints) r->joints.SetVelocity(j.joint, j.velocity);
  HandleSay(*r, c);
  out.answers = r->sceneDone && c.AnswersCycle();
  return out;
}

bool World::HandleScene(Robot& r, const Commands& c) {
  if (!r.sceneDone) {
    if (!c.hasScene) return Refuse(r, "the first message must be (scene rsg/agent/nao/nao.rsg)");
    if (!KnownScene(c.scene)) return Refuse(r, "unknown scene " + Printable(c.scene));
    r.sceneDone = true;
    Log(Who(r) + " created a robot from " + c.scene);
    record_.Write(Event("scene", r).Add("scene", c.scene));
    return true;
  }
  if (c.hasScene) Log(Who(r) + ": second scene ignored");
  return true;
}

// Gives the robot its team, side, number and start pose. The checks all come before the first
// assignment, so a refused init changes neither the robot nor the team names. The first team to
// join gets the left side, the second the right, and later players are matched to their side by
// team name.
bool World::HandleInit(Robot& r, const Commands& c) {
  if (!c.hasInit) return true;
  if (r.initDone) {
    Log(Who(r) + ": second init ignored");
    return true;
  }
  if (!c.initValid) return Refuse(r, "malformed init");
  const std::string& team = c.initTeam;
  Side side;
  if (team == leftTeam_) {
    side = Side::Left;
  } else if (team == rightTeam_) {
    side = Side::Right;
  } else if (leftTeam_.empty()) {
    side = Side::Left;
  } else if (rightTeam_.empty()) {
    side = Side::Right;
  } else {
    return Refuse(r, "a third team " + team + " (" + leftTeam_ + " and " + rightTeam_ + " are playing)");
  }
  int unum = c.initUnum;
  if (unum < 0 || unum > kMaxUnum) return Refuse(r, "uniform number " + std::to_string(unum) + " out of range");
  // Number 0 asks for the lowest free one: with 1 and 3 taken, the player gets 2.
  if (unum == 0) {
    for (int n = 1; n <= kMaxUnum && unum == 0; ++n)
      if (!Find(side, n)) unum = n;
    if (unum == 0) return Refuse(r, "team " + team + " is full");
  } else if (Find(side, unum)) {
    return Refuse(r, "uniform number " + std::to_string(unum) + " of " + team + " is taken");
  }
  (side == Side::Left ? leftTeam_ : rightTeam_) = team;
  r.team = team;
  r.side = side;
  r.unum = unum;
  r.initDone = true;
  r.identityPending = true;
  r.pose = OwnToGlobal(StartPose(side, unum), side);
  // Counts completed inits, not present players: leaving does not lower it, and a player who joins
  // again on a new connection counts twice towards scenario_.players.
  ++joined_;
  Log(Who(r) + " joined at (" + Fixed2(r.pose.x) + ", " + Fixed2(r.pose.y) + ") facing " + Fixed2(r.pose.angle));
  record_.Write(Event("init", r).Add("x", r.pose.x).Add("y", r.pose.y).Add("angle", r.pose.angle));
  return true;
}

// The first matching placement wins. The result is in the team's own frame, so the caller must
// convert it; by default number 1 stands at x = -1.3 and number 3 at x = -2.9.
Pose World::StartPose(Side side, int unum) const {
  for (const auto& p : scenario_.placements)
    if (p.side == side && p.unum == unum) return p.pose;
  // Without a placement the team lines up along its own half, facing the
  // opponent goal.
  return {-(0.5 + 0.8 * unum), 0, 0};
}

void World::HandleBeam(Robot& r, const Commands& c) {
  if (!c.hasBeam) return;
  if (!r.initDone) {
    Log(Who(r) + ": beam before init ignored");
    record_.Write(Event("beam_refused", r).Add("why", "before init"));
    return;
  }
  if (!BeamAllowed(playMode_)) {
    Log(Who(r) + ": beam ignored in play mode " + playMode_);
    record_.Write(Event("beam_refused", r).Add("why", "play mode " + playMode_));
    return;
  }
  // A beam replaces the whole pose, including the start pose set by an init in the same message.
  // The player sends it in its team's frame, while r.pose is global.
  r.pose = OwnToGlobal(c.beam, r.side);
  record_.Write(Event("beam", r).Add("x", r.pose.x).Add("y", r.pose.y).Add("angle", r.pose.angle));
}

void World::HandleSay(Robot& r, const Commands& c) {
  if (!c.hasSay) return;
  std::string why = SayProblem(c.say);
  if (why.empty() && !r.initDone) why = "before init";
  if (!why.empty()) {
    Log(Who(r) + ": say ignored (" + why + "): " + Printable(c.say));
    record_.Write(Event("say_refused", r).Add("why", why).Add("text", c.say));
    return;
  }
  // Held until the next Step turns it into a voice; a second valid say before then replaces this
  // one.
  r.said = c.say;
  if (record_.On()) record_.Write(Event("say", r).Add("text", c.say));
}

}  // namespace practice
