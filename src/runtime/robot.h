#pragma once
// The player's life with the server: connect and announce the robot model,
// send the identity after the first perceptor message, then one
// sense-think-act cycle per received message.

#include <string>

class Robot {
 public:
  // Connects and sends the scene message.
  bool Create();
  // Sends the init message with the requested uniform number and team name.
  bool Init();
  // One cycle for the message just parsed; always true.
  bool Run();
  // Builds this cycle's command from the joint control table and sends it.
  bool SendCommand();

  // Synchronised servers step only once every agent has ended its command
  // with "(syn)". Read from AGENT_SYNC=1 when the robot connects.
  void SetSync(bool bSync) { mSync = bSync; }
  bool IsSync() const { return mSync; }
  static bool SyncFromEnvironment();

  static std::string SceneMessage() { return "(scene rsg/agent/nao/nao.rsg)"; }
  static std::string InitMessage(int iUnum, const std::string& sTeamName);

 private:
  bool mSync = false;
};

extern Robot robot;
