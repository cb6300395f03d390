#pragma once
// The player's belief about the match: clocks, play mode, side, score,
// identity, its own joint angles and sensors, where it, the ball, team-mates
// and opponents are, its fall cues, the speech request of the cycle and the
// team-situation summary. One global instance, wm, refreshed once per
// received message by UpdateAll and read directly by every behaviour.
//
// Field frame: metres and degrees, origin at the centre spot, own goal at
// negative x whichever side the team plays on, y to the left, directions
// counter-clockwise from +x in -180 .. 180.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "geometry/geometry.h"
#include "perception/soccertypes.h"
#include "worldmodel/myQueue.h"

struct Strategy_Context;

// A position and the server time it was observed at.
struct VecPosInfo {
  Vector vPos;
  double dTime = 0;
  bool bValid = false;
};

// Test modes chosen on the command line.
enum CMD_TYPE {
  CMD_NONE = 0,
  CMD_KICK = 1,
  CMD_WALK = 2,
  CMD_STANDUP = 3,
  CMD_TURNLEFT = 4,
  CMD_TURNRIGHT = 5,
  CMD_DEMO = 6,
  CMD_GOALIER = 7,
  CMD_SMALLWALK = 8
};

enum FALLTYPE { FALL_NONE = 0, FALL_UP = 1, FALL_DOWN = 2, FALL_CLIMBING = 3, FALL = 4 };

class WorldModel {
 public:
  // Supplies the decoded goalie broadcast of this cycle (empty when none).
  typedef std::function<std::string()> HearSource;

  // ---- fall and balance cues (raised by UpdateRobotblance, cleared by the
  // get-up motions) ----
  bool m_FRPIsCouch = false;
  bool m_FRPIsGrovel = false;
  bool m_FRPIsLeftfall = false;
  bool m_FRPIsRightfall = false;
  bool m_GYRIsLeftfall = false;
  bool m_GYRIsRightfall = false;
  bool m_GYRIsCouch = false;
  bool m_GYRIsGrovel = false;
  bool m_cIsCouch = false;
  bool m_cIsGrovel = false;
  bool bHaveFallUp = false;
  bool bHaveFallDown = false;
  bool bHaveLeftfall = false;
  bool bHaveRightfall = false;

  // ---- own body, copied from the parser each cycle ----
  HJInfo m_HJ[22];  // indexed by JointID; joint 0 is the neck yaw
  FRPInfo m_frp_lf;
  FRPInfo m_frp_rf;
  GyroInfo m_Gyro;
  AccInfo m_Acc;

  // ---- positions ----
  Vector m_vSelfPos;           // own position
  double m_dFaceAng = 0;       // direction the head faces
  double m_dBodyAng = 0;       // direction the body faces
  int iNaoWalkType = 1;        // gait parameter set for walking (1 or 3)
  Vector m_vBeamPos = Vector(-1, -0.5, 0.042);
  Vector m_vBallPos;
  VecPosInfo m_TeamMate[11];   // by uniform number - 1
  VecPosInfo m_Opponent[11];   // by uniform number - 1
  bool IsTeamMateFallDown[11] = {};

  // ---- fall state and requests of the behaviours ----
  FALLTYPE m_FallState = FALL_NONE;
  bool m_bNeedCheckFall = true;   // balance monitoring enabled
  bool MustFallDown = false;      // the goalie's dive asks to be treated as fallen
  bool m_bLanded = false;         // see HasLanded()
  int m_iFallCueResets = 0;       // counts ClearFallCues(); the detector restarts on a change
  Vector vGoalPos;                // shot target of this cycle
  bool ShouldSay = false;         // send a team message with this cycle's command
  Strategy_Context* strategy_container = nullptr;

  // ---- field constants ----
  double m_dFieldLength = 21;
  double m_dFieldWidth = 14;
  // The server's goals are 2.1 m wide (posts at y = ±1.05); a narrower table
  // puts the robot centimetres off whenever it localises from the posts.
  double m_dGoalWidth = 2.1;
  double m_dGoalHeight = 0.8;

  // ---- identity, clocks, score ----
  std::string m_sTeamName = "TAVORI";
  int m_iUnum = 0;      // assigned by the server, 0 until known
  int m_iCmdUnum = 0;   // requested on the command line
  bool m_bIsLeft = true;
  double m_dBallRadius = 0.042;
  double m_dBallMass = 0.026;
  double m_dServerTime = 0;
  double m_dGameTime = 0;
  std::string m_sOppTeamName = "UNKNOWTEAM";
  std::string m_sPlayMode;
  std::string MsgFromServer;   // raw text of this cycle's message
  int m_iMyScore = 0;
  int m_iOppScore = 0;
  int64_t m_iCycle = 0;        // messages processed
  Vector m_vOppGoalPos = Vector(10.5, 0, 0);
  Vector m_vMyGoalPos = Vector(-10.5, 0, 0);
  CMD_TYPE m_CmdType = CMD_NONE;
  Vector m_vFlagPos[8];        // landmark positions by Flag_ID

  // ---- histories ----
  queue<VecPosInfo> BallPosQ;
  queue<VecPosInfo> MyPosQ;
  queue<VecPosInfo> TeamMatePosQ[11];
  queue<VecPosInfo> OpponentPosQ[11];
  queue<double> BodyAngleQ;

  // ---- accessors ----
  int GetUnum() const { return m_iUnum; }
  int GetCmdUnum() const { return m_iCmdUnum; }
  void SetCmdUnum(int n) { m_iCmdUnum = n; }
  CMD_TYPE GetCmdType() const { return m_CmdType; }
  void SetCmdType(CMD_TYPE t) { m_CmdType = t; }
  void SetBeamPos(double x, double y, double z) { m_vBeamPos = Vector(x, y, z); }
  double GetServerTime() const { return m_dServerTime; }
  double GetGameTime() const { return m_dGameTime; }
  std::string GetPlayMode() const { return m_sPlayMode; }
  int64_t GetCycle() const { return m_iCycle; }
  std::string GetTeamName() const { return m_sTeamName; }
  // Also tells the parser, so both agree on which players are team-mates.
  void SetTeamName(std::string name);
  Vector GetMyGoalPos() const { return m_vMyGoalPos; }
  Vector GetOppGoalPos() const { return m_vOppGoalPos; }

  // Position of team-mate / opponent n (1 to 11); (0, 0, -100) when unknown.
  Vector GetTeammatePos(int n) const;
  Vector GetOppPos(int n) const;

  // x rounded to k decimals: x * 10^k + 0.50000001, truncated toward zero.
  static double Round(double x, int k);
  static double squ(double x) { return x * x; }

  // ---- play mode ----
  bool IsBeforeKickOff() const;
  bool IsPlayOn() const;
  bool IsGameOver() const;
  bool IsKickOffUs() const;
  bool IsKickOffOpp() const;
  bool IsKickInUs() const;
  bool IsKickInOpp() const;
  bool IsCornerKickUs() const;
  bool IsCornerKickOpp() const;
  bool IsGoalKickUs() const;
  bool IsGoalKickOpp() const;
  bool IsGoal() const;
  bool IsGoalUs() const;
  bool IsGoalOpp() const;

  // ---- per-cycle update ----
  void UpdateAll();
  void UpdateBasicInfo();
  void UpdateScore();

  // ---- localisation and tracking ----
  void InitFlagPos();
  static double NormalizeAng(double a);
  static void NormalizeAngle(double& a);
  double GetFaceAngInGlobal(int i) const;
  double GetFaceAngInGlobalEx() const;
  double GetBodyAng(double face) const;
  Vector GetBallPos(Polar p) const;
  Vector GetPlayerPos(Polar p) const;
  Vector GetBallPosInXY() const;
  bool Location();
  bool LocaByHear();
  bool LocaByHear(const std::string& sHear);
  // One coordinate field of the decoded goalie message: a sign character
  // ("-" negative, anything else positive) then digits worth 1, 0.1, 0.01...
  static double GetF(std::string text, int head, int end);
  // The coordinate pair whose x field starts at xHead (4-character fields,
  // or 5 with wide = true), when the message holds it: the sign character is
  // "0" or "-" and both fields lie inside the text. z is left at 0.
  static bool HeardPair(const std::string& sHear, int xHead, bool wide, Vector& v);
  void UpdateSelfPos();
  void UpdateSelfPos(const HearSource& hear);
  // The three updates proper, asking for the decoded broadcast only when it
  // is needed, by reference so that nothing is copied.
  typedef std::function<const std::string&()> HeardText;
  void UpdateSelfPosFrom(const HeardText& hear);
  void UpdatePlayerPosFrom(const HeardText& hear);
  void UpdateBallPosFrom(const HeardText& hear);
  void UpdateAngle();
  void UpdatePlayerPos();
  void UpdatePlayerPos(const HearSource& hear);
  void UpdateBallPos();
  void UpdateBallPos(const HearSource& hear);

  // ---- fall and balance ----
  void UpdateRobotblance();
  bool IsFallOver() const;
  // Also lowers every fall cue: a beam stands the robot upright.
  void UpdateFallState(int iClearType);
  // Lowers every fall cue and restarts the lying counts.
  void ClearFallCues();
  // The torso stands upright on loaded feet: the accelerometer sees gravity
  // along the torso's up axis and the feet carry most of the weight.
  bool IsUpright() const;
  // The robot has landed after its spawn (both feet have touched the ground)
  // or has been beamed: from then on its legs may move.
  bool HasLanded() const { return m_bLanded; }
  void SetLanded() { m_bLanded = true; }

  // ---- team communication ----
  // The goalie's plain 40-character broadcast (empty for other numbers).
  std::string SayInfo();
  // The same written into s.
  void WriteSayInfo(std::string& s);
  // What the goalie says: SayInfo(), coded when the own number is 1.
  std::string GenerateSayInfomation();
  // The same text, coded once per change and kept here until the next call.
  const std::string& SayText();
  // text + one coordinate field: sign, integer digit ("0" + integer part,
  // so 10 is ":"), n truncated decimals; dots when |value| >= 16.
  static std::string FloatToStr(std::string text, double value, int n);
  // Plain broadcast <-> the 20 characters sent; empty for anything that is
  // not a whole broadcast. Decoding reads every "+" back as "0".
  static std::string Coding(std::string plain);
  static std::string Decoding(std::string coded);
  // The same into a buffer the caller keeps, so that no text is allocated.
  static void CodingInto(const std::string& plain, std::string& coded);
  static void DecodingInto(std::string_view coded, std::string& plain);
  // First three characters of the coded broadcast of speaker iUnum.
  static std::string CodedHeader(int iUnum, bool bIsLeft);
  // The server passes on a spoken text only when this holds: 1 to 20
  // printable characters, no blank, no parentheses, no quotes and no
  // backslash.
  static bool IsSayable(const std::string& text);
  // The last opponent message heard, with one character in each group of
  // three after its header replaced at random.
  std::string MakeErrorSayInfo();
  // The same written into s.
  void WriteErrorSayInfo(std::string& s);
  // The last opponent message heard ("12345678901234567890" before any).
  std::string GetOneOppSay();
  // The same text, kept here until the next call.
  const std::string& LastOppSay();
  std::string HearFormServer();
  // The decoded goalie broadcast of the current message, or empty.
  std::string HearInfo();
  // The same text, decoded once per heard text and kept here until the next
  // call.
  const std::string& HeardBroadcast();
  void UpdateHearMsg();

  // ---- ball-relative queries and kick targets ----
  double GetDistInXY(Vector a, Vector b);
  Vector GetMeRelBall(Vector vTarget);
  int InWhichArea(Vector vTarget);
  bool IsBehindBall(Vector vTarget);
  bool IsTurnToKick(Vector vTarget);
  bool IsNearBall();
  bool IsKickable(Vector vTarget);
  bool IsKickable_Again(Vector vTarget);
  // A robot's record that was sighted within dMaxAge seconds and that does
  // not lie on the ground.
  bool SeenStandingWithin(const VecPosInfo& r, double dMaxAge) const;
  // Distance from the lane between the ball and vAim to the nearest opponent
  // seen lately in it; very large for an empty lane.
  double ShotLaneWidth(const Vector& vAim);
  Vector GetGoalPos();
  Vector GetShootPos(Vector vTarget, double dis);
  Vector GetShootPosEx(Vector vTarget);
  // True when the way to the ball points at the shot target closely enough
  // to walk on through the ball.
  bool PushesThroughBall();
  Vector GetDaiQiuPointB();
  Vector GetDaiQiuPointF();
  bool CanBeDaiqiu();
  bool DaiQiu();

  // ---- team situation ----
  void UpdateStrategyContainer();
  void CalcTeammateBallRel();
  void CalcOppBallRel();
  void CalcPlayerBallRel();
  void CalcPlayerState();
  void CalcBallGoalRel();
  void CalcShootLine();
  double GetTeammateDistToBall(int n);
  double GetOppDistToBall(int n);
  double GetOppGoalToBall();
  bool INearThePos(Vector pos);
  Vector GetKickInAssistPos();
  Vector GetCornerKickAssistPos();
  Vector LegalityKickInDefendPos();
  Vector LegalityKickInAssistDefendPos();
  Vector FreeMatePos();
  bool LeftOrRight();
  Vector GoalKickUsLeftPos();
  Vector GoalKickUsRightPos();
  bool PredictOppDistrubShoot(int& iOppNum, Vector& vDistrubPos);
  bool IsBallInOurDefendArea();
};

extern WorldModel wm;
