#include "scene.h"

#include <cmath>

#include "motion/acthandle.h"

namespace bench {

namespace {

const double kPi = 3.141592653589793;
const char* const kLandmarkKeys[8] = {"F1L", "G1L", "G2L", "F2L", "F1R", "G1R", "G2R", "F2R"};

// Heights of the parts of a standing robot, and their offsets from its
// centre (sideways, forwards) in metres.
struct PartShape {
  const char* name;
  double side, ahead, height;
};
const PartShape kParts[5] = {{"head", 0, 0, 0.5},
                             {"rlowerarm", 0.1, 0.05, 0.25},
                             {"llowerarm", -0.1, 0.05, 0.25},
                             {"rfoot", 0.055, 0.03, 0.02},
                             {"lfoot", -0.055, 0.03, 0.02}};

// Field markings as segments (x1, y1, x2, y2) in the left team's frame.
const double kLines[][4] = {
    {-10.5, 7, 10.5, 7},   {-10.5, -7, 10.5, -7},  {-10.5, -7, -10.5, 7}, {10.5, -7, 10.5, 7},
    {0, -7, 0, 7},         {-10.5, 3, -8.7, 3},    {-8.7, 3, -8.7, -3},   {-8.7, -3, -10.5, -3},
    {10.5, 3, 8.7, 3},     {8.7, 3, 8.7, -3},      {8.7, -3, 10.5, -3},   {1.8, 0, 1.27, 1.27},
    {1.27, 1.27, 0, 1.8},  {0, 1.8, -1.27, 1.27},  {-1.27, 1.27, -1.8, 0}, {-1.8, 0, -1.27, -1.27},
    {-1.27, -1.27, 0, -1.8}, {0, -1.8, 1.27, -1.27}, {1.27, -1.27, 1.8, 0}};

// 4-4-2 positions of uniform numbers 1 to 11 in the own half.
const double kFormation[11][2] = {{-10, 0},  {-7, -3}, {-7, 3},  {-7.5, -1}, {-7.5, 1}, {-4, -4},
                                  {-4, 4},   {-3, -1}, {-3, 1},  {-1, -2},   {-1, 2}};

Vector PartPos(const Body& b, const PartShape& s) {
  const double a = b.facing * kPi / 180;
  // Sideways is to the robot's right: the facing turned clockwise.
  const double x = b.x + s.ahead * std::cos(a) + s.side * std::sin(a);
  const double y = b.y + s.ahead * std::sin(a) - s.side * std::cos(a);
  return Vector(x, y, s.height);
}

}  // namespace

Scene::Scene(int unum, double x, double y, double facing, double ballX, double ballY)
    : ball(ballX, ballY, 0.042) {
  self = testsupport::Pose{x, y, facing, 0};
  percept.playMode = "PlayOn";
  for (int team = 0; team < 2; ++team) {
    for (int n = 1; n <= 11; ++n) {
      if (team == 0 && n == unum) continue;
      const double* f = kFormation[n - 1];
      // Opponents stand in the other half, facing the own goal.
      if (team == 0) others.push_back(Body{true, n, f[0], f[1], 0});
      else others.push_back(Body{false, n, -f[0], -f[1], 180});
    }
  }
  // A standing robot's legs: slightly bent, as after the walk's start posture.
  percept.joints[JID_LLEG_3] = percept.joints[JID_RLEG_3] = 20;
  percept.joints[JID_LLEG_4] = percept.joints[JID_RLEG_4] = -40;
  percept.joints[JID_LLEG_5] = percept.joints[JID_RLEG_5] = 20;
  percept.joints[JID_LARM_1] = percept.joints[JID_RARM_1] = -90;
}

void Scene::See(Percept& p) const {
  p.landmarks.clear();
  p.players.clear();
  p.lineEnds.clear();
  const int order[8] = {6, 5, 4, 7, 1, 2, 0, 3};  // the server's order: right end first
  for (int id : order) {
    const Polar s = testsupport::SightOf(self, testsupport::LandmarkPos(id, true));
    if (testsupport::InView(s)) p.landmarks.push_back(LandmarkSeen{kLandmarkKeys[id], s});
  }
  p.ball = testsupport::SightOf(self, ball);
  p.ballSeen = testsupport::InView(p.ball);

  // The own lower arms and, looking down, the feet; no head.
  PlayerSeen own;
  own.team = "Alpha";
  own.id = p.unum > 0 ? p.unum : 0;
  own.parts = {{"rlowerarm", Polar(0.18, -33.8, -23.4)}, {"llowerarm", Polar(0.19, 34.9, -23.5)}};
  p.players.push_back(own);
  for (const Body& b : others) {
    PlayerSeen seen;
    seen.team = b.ownTeam ? "Alpha" : "Beta";
    seen.id = b.unum;
    for (const PartShape& s : kParts) {
      const Polar pol = testsupport::SightOf(self, PartPos(b, s));
      if (testsupport::InView(pol)) seen.parts.push_back(PartSeen{s.name, pol});
    }
    if (!seen.parts.empty()) p.players.push_back(seen);
  }
  for (const auto& l : kLines) {
    const Polar a = testsupport::SightOf(self, Vector(l[0], l[1], 0));
    const Polar b = testsupport::SightOf(self, Vector(l[2], l[3], 0));
    if (testsupport::InView(a) || testsupport::InView(b)) {
      p.lineEnds.push_back(a);
      p.lineEnds.push_back(b);
    }
  }
}

std::string Scene::NextMessage() {
  cycle += 1;
  percept.now += 0.02;
  percept.gameTime += 0.02;
  percept.vision = cycle % 3 == 0;
  // Small sensor ripple, as a standing robot shows it.
  const double r = std::sin(cycle * 0.7);
  percept.gyro[0] = 0.3 * r;
  percept.gyro[1] = -0.2 * r;
  percept.frpLeft[5] = 22.5 + r;
  percept.frpRight[5] = 22.5 - r;
  self.headYaw = percept.joints[JID_HEAD_1];
  if (percept.vision) See(percept);
  return Compose(percept);
}

void Scene::TakeCommands(double speed) {
  for (int i = 0; i < 22; ++i) {
    const HJCtrl& slot = ACT.HJControl[i];
    if (slot.bCtrled) velocity_[i] = std::fmax(-6.14, std::fmin(6.14, slot.fAngle));
    else if (!slot.bChanged) velocity_[i] = 0;  // a stop item went out, or nothing ever moved it
    percept.joints[i] += velocity_[i] * 0.02 * 180 / kPi;
  }
  const double a = self.facing * kPi / 180;
  self.x += speed * 0.02 * std::cos(a);
  self.y += speed * 0.02 * std::sin(a);
}

std::string Scene::FullVision(int ownUnum) {
  // From behind the own penalty area, every player is in front.
  Scene scene(ownUnum, -10.3, 0, 0, 0, 0);
  for (Body& b : scene.others) {
    // Spread the players over a 100 degree fan 2 to 18 m away.
    const int k = (b.ownTeam ? 0 : 11) + b.unum;
    const double a = (-50 + 100.0 * (k % 11) / 10) * kPi / 180;
    const double d = 2 + 16.0 * k / 22;
    b.x = scene.self.x + d * std::cos(a);
    b.y = scene.self.y + d * std::sin(a);
  }
  scene.percept.unum = 0;
  Percept& p = scene.percept;
  p.now = 120.44;
  p.gameTime = 100.00;
  p.vision = true;
  scene.See(p);
  p.players[0].id = ownUnum;
  p.players[0].parts.push_back({"rfoot", Polar(0.42, -12.1, -62.5)});
  p.players[0].parts.push_back({"lfoot", Polar(0.43, 11.8, -61.9)});
  return Compose(p);
}

}  // namespace bench
