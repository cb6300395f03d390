/*
 * Turns each server message into the frames one robot sends back: first the init, then one frame
 * per message that holds the neck still and, once per mode that allows it, starts with a beam. The
 * last mode seen is remembered, so a message without a readable mode changes nothing. While that
 * mode is GameOver, no frames are returned.
 */
#include "standin/robot.h"

#include <cctype>
#include <cstdio>

#include "standin/formation.h"

namespace standin {

namespace {

bool BeamAllowed(const std::string& mode) {
  return mode == "BeforeKickOff" || mode == "Goal_Left" || mode == "Goal_Right";
}

}  // namespace

std::string PlayModeOf(const std::string& message) {
  const std::size_t at = message.find("(pm ");
  if (at == std::string::npos) return "";
  std::string mode;
  for (std::size_t i = at + 4; i < message.size() && message[i] != ')'; ++i) {
    const unsigned char c = static_cast<unsigned char>(message[i]);
    if (!std::isalnum(c) && c != '_') return "";
    if (mode.size() >= 32) return "";
    mode.push_back(static_cast<char>(c));
  }
  return mode;
}

StandinRobot::StandinRobot(int unum, std::string team, bool sync)
    : mUnum(unum), mTeam(std::move(team)), mSync(sync) {}

std::string StandinRobot::SceneMessage() { return "(scene rsg/agent/nao/nao.rsg)"; }

// Zero velocities for the neck: the robot answers without moving anything.
std::string StandinRobot::HoldStill() const { return mSync ? "(he1 0)(he2 0)(syn)" : "(he1 0)(he2 0)"; }

std::vector<std::string> StandinRobot::Answer(const std::string& message) {
  // Tested before mInitSent is set below, so the message that triggers the init cannot itself
  // count as the server's acceptance.
  if (!mTakenIn && mInitSent && message.find("(unum ") != std::string::npos) mTakenIn = true;
  if (!mInitSent) {
    mInitSent = true;
    return {"(init (unum " + std::to_string(mUnum) + ")(teamname " + mTeam + "))", HoldStill()};
  }
  const std::string mode = PlayModeOf(message);
  if (!mode.empty() && mode != mPlayMode) {
    mPlayMode = mode;
    // A changed mode permits a new beam: BeforeKickOff followed by Goal_Left gives two, while
    // repeats of one mode give one.
    mBeamed = false;
  }
  if (mPlayMode == "GameOver") {
    mGameOver = true;
    return {};
  }
  std::string reply;
  if (BeamAllowed(mPlayMode) && !mBeamed) {
    const Place p = FormationPlace(mUnum);
    char beam[64];
    std::snprintf(beam, sizeof beam, "(beam %.2f %.2f %.1f)", p.x, p.y, p.angle);
    reply = beam;
    mBeamed = true;
  }
  return {reply + HoldStill()};
}

}  // namespace standin
