#pragma once
// One stand-in robot's side of the conversation: it announces itself, beams
// to its formation place whenever the play mode allows a beam, and otherwise
// holds still, answering every message so that a synchronised server can go
// on.
#include <string>
#include <vector>

namespace standin {

class StandinRobot {
 public:
  StandinRobot(int unum, std::string team, bool sync);

  // The first frame after connecting.
  static std::string SceneMessage();
  // The frames to send in answer to one message of the server.
  std::vector<std::string> Answer(const std::string& message);
  // True once the server announced GameOver.
  bool GameOver() const { return mGameOver; }
  // True once the server has taken the robot in: it processed the init and
  // named the robot's number ("(GS (unum N) ..."), so the robot has left the
  // spawn point where the next robot appears.
  bool TakenIn() const { return mTakenIn; }
  int Unum() const { return mUnum; }

 private:
  std::string HoldStill() const;

  int mUnum;
  std::string mTeam;
  bool mSync;
  bool mInitSent = false;
  bool mBeamed = false;  // beamed since the play mode last allowed a beam
  bool mGameOver = false;
  bool mTakenIn = false;
  std::string mPlayMode;
};

// The play mode named by "(pm MODE)" in a message; empty when there is none
// or it is not a plain word.
std::string PlayModeOf(const std::string& message);

}  // namespace standin
