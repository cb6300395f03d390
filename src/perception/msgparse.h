#pragma once
// The perceptor message parser: turns the server's per-cycle text into the
// percept records. It does not build a syntax tree; every item is found by a
// fixed key text and its numbers are read with the small token readers below.
// An item that is missing (or cut off by the end of the message) leaves the
// previous values in place, except the foot pressure: a foot without its item
// has no contact and reads all 0.

#include <array>
#include <utility>
#include <string>
#include <string_view>

#include "geometry/geometry.h"
#include "perception/soccertypes.h"

class MsgParse {
 public:
  std::string m_sMsg;           // the message of this cycle, kept until the next one
  double m_dServerTime = 0;     // server clock
  double m_dGameTime = 0;       // game clock
  int m_iUnum = 0;              // uniform number from the server, 0 until known
  bool m_bIsLeft = true;        // team plays on the left side
  std::string m_sTeamName;      // own team name, as the world model has it
  std::string m_sOppTeamName = "UNKNOWTEAM";
  std::string m_sPlayMode;      // play mode word as sent
  GyroInfo m_Gyro;
  AccInfo m_Acc;
  std::array<PlayerPolPosInfo, PLAYER_NUM> m_TeamMate;  // uniform number - 1; own entry holds own feet
  std::array<PlayerPolPosInfo, PLAYER_NUM> m_Opponent;  // uniform number - 1
  std::array<PolPosInfo, FLAG_NUM> m_PolFlagPos;        // Flag_ID order
  PolPosInfo m_PolBallPos;
  std::array<HJInfo, HJ_NUM> m_HJ;                      // JointID order
  FRPInfo m_frp_lf;
  FRPInfo m_frp_rf;

  // Copies the world model's team name (wm must be constructed first).
  MsgParse();

  // Parses one message into the members above.
  void Parse(std::string msg);
  void SetTeamName(std::string name) { m_sTeamName = std::move(name); }

  // Token readers. Positions are indices into msg; a negative start means
  // "no position" and finds nothing.
  //
  // Number text to value, character by character: a leading "-" is the sign,
  // the characters before the first "." are the integer places, every other
  // character except "." one decimal place further; non-digits count with
  // their code distance from "0". No exponent form.
  static double StringToFloat(const std::string& s);
  // The next number that follows a blank and ends before a blank or ")".
  // Sets start/end to its first/last index; when none is left start = -1,
  // end is unchanged and the result is 0.
  static double GetFloat(const std::string& msg, int& start, int& end);
  // The next word after any "(", ")" and blanks, up to a ")" or blank or the
  // end. Sets start to its first index and end just after it; when none is
  // left start = -1 and the result is empty.
  static std::string GetString(const std::string& msg, int& start, int& end);
  // The same word as a view into msg.
  static std::string_view WordView(const std::string& msg, int& start, int& end);
  // Three numbers: distance, horizontal and vertical angle. Afterwards start
  // and end bound the third number; start = -1 if any of them was missing
  // (the missing ones and those after them read as 0).
  static Polar GetPolar(const std::string& msg, int& start, int& end);
  // The triple of the item "(" + id + " (pol ...)". False, out unchanged, when
  // the item is missing or its triple is cut off by the end of the message.
  static bool GetPolar(const std::string& msg, const std::string& id, Polar& out);
  // Truncation toward zero; 0 for values an int cannot hold.
  static int TruncateToInt(double value);

  // Item readers over m_sMsg; each returns true when its item was found and read.
  bool ParseServerTime(double& time);
  bool ParseGameState(double& gameTime, std::string& playMode);
  bool Parseunum(int& unum);
  bool ParseSide(bool& isLeft);
  bool ParsePlayer();
  bool ParseGyro(GyroInfo& gyro);
  bool ParseAcc(AccInfo& acc);
  bool ParseFlag(std::string id, PolPosInfo& flag);
  bool ParseBall(PolPosInfo& ball);
  bool ParseHJ(std::string key, HJInfo& joint);
  // False, and frp all 0 (no contact), when the foot's item is missing or cut off.
  bool ParseFRP(std::string id, FRPInfo& frp);
  bool ClearSeeFlag();

  // Hear items of m_sMsg (msgparse_hear.cpp).
  // The own goalie's coded broadcast, from its header up to the next ")"
  // (at most 22 characters), or empty.
  std::string GetHearMsg();
  // The same text as a view into the message, without a copy.
  std::string_view HearMsgView() const;
  // The first n characters of s (all of s when shorter).
  static std::string GetHeadStr(std::string s, int n);
  // The text of the first hear item after the own voice that is not the own
  // team's; "/0" when that text is longer than 20 characters; else empty.
  std::string GetOneOppSay();
  // The same as a view into the message (or a fixed text), without a copy.
  std::string_view OneOppSayView() const;

 private:
  void InitJoint();
  // Uniform number the world model holds for this robot.
  int OwnUnum() const;
};

extern MsgParse SenseParse;
