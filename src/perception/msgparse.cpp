// Parse of one perceptor message: clocks, game state, gyroscope, vision,
// joints, foot pressure and identity. The player blocks of the vision item
// are read in msgparse_player.cpp.

#include "perception/msgparse.h"

#include <cstring>
#include <utility>

#include "perception/textscan.h"

namespace {

// Perceptor keys of the hinge joints, in JointID order.
const char* const kJointKeys[HJ_NUM] = {
    "hj1",  "hj2",  "laj1", "raj1", "laj2", "raj2", "laj3", "raj3", "laj4", "raj4", "llj1",
    "rlj1", "llj2", "rlj2", "llj3", "rlj3", "llj4", "rlj4", "llj5", "rlj5", "llj6", "rlj6"};

// Landmark keys, in Flag_ID order.
const char* const kFlagKeys[FLAG_NUM] = {"F1L", "G1L", "G2L", "F2L", "F1R", "G1R", "G2R", "F2R"};

// Index of key in msg at or after from, or -1.
int FindText(const std::string& msg, const std::string& key, int from) {
  return textscan::Find(msg, textscan::Key(key.data(), static_cast<int>(key.size())), from);
}

int Search(const std::string& msg, const textscan::Key& key, int from) { return textscan::Find(msg, key, from); }

constexpr textscan::Key kTime("time (now");
constexpr textscan::Key kGameState("(GS");
constexpr textscan::Key kGameTime("(t ");
constexpr textscan::Key kPlayMode("pm");
constexpr textscan::Key kGyro("GYR (n");
constexpr textscan::Key kAcc("ACC (n");
constexpr textscan::Key kAngle("ax");
constexpr textscan::Key kCentre("c");
constexpr textscan::Key kForce("f");
constexpr textscan::Key kUnum("(unum");
constexpr textscan::Key kLeft("(team left");
constexpr textscan::Key kRight("(team right");

// The number after from; false when the message ends first.
bool ReadNumber(const std::string& msg, int from, double& value, int& end) {
  int start = from;
  const double read = MsgParse::GetFloat(msg, start, end);
  if (start < 0) return false;
  value = read;
  return true;
}

// The triple after from; false when the message ends before its third number.
bool ReadTriple(const std::string& msg, int from, double& a, double& b, double& c, int& end) {
  int start = from;
  int last = from - 1;
  const Polar p = MsgParse::GetPolar(msg, start, last);
  if (start < 0) return false;
  a = p.Px;
  b = p.Py;
  c = p.Pz;
  end = last;
  return true;
}

// Where each joint key first occurs in msg (-1: nowhere), found in one pass
// over the "j" that every key holds: "hj1", "hj2", then "la", "ra" with 1-4
// and "ll", "rl" with 1-6 before "j" + digit.
void FindJointKeys(const std::string& msg, int (&first)[HJ_NUM]) {
  for (int& f : first) f = -1;
  const char* const text = msg.data();
  const int len = static_cast<int>(msg.size());
  int missing = HJ_NUM;
  const char* p = text;
  while (missing > 0 && p < text + len) {
    p = static_cast<const char*>(std::memchr(p, 'j', static_cast<std::size_t>(text + len - p)));
    if (p == nullptr) break;
    const int j = static_cast<int>(p - text);
    ++p;
    if (j + 1 >= len || j < 1) continue;
    const int d = text[j + 1] - '1';  // the key's digit, from 0
    int id = -1;
    int start = j - 1;
    if (text[j - 1] == 'h') {
      if (d == 0 || d == 1) id = d;
    } else if (j >= 2) {
      start = j - 2;
      const char a = text[j - 2];
      const char b = text[j - 1];
      if (b == 'a' && d >= 0 && d < 4) {
        if (a == 'l') id = 2 + 2 * d;
        if (a == 'r') id = 3 + 2 * d;
      } else if (b == 'l' && d >= 0 && d < 6) {
        if (a == 'l') id = 10 + 2 * d;
        if (a == 'r') id = 11 + 2 * d;
      }
    }
    if (id >= 0 && first[id] < 0) {
      first[id] = start;
      --missing;
    }
  }
}

// The angle of the joint whose key stands at keyPos.
bool ReadJoint(const std::string& msg, int keyPos, HJInfo& joint) {
  const int ax = Search(msg, kAngle, keyPos + 6);
  if (ax < 0) return false;
  int end = ax;
  return ReadNumber(msg, ax + 2, joint.fAngle, end);
}

}  // namespace

void MsgParse::InitJoint() {
  for (int i = 0; i < HJ_NUM; ++i) {
    m_HJ[i].ID = i;
    m_HJ[i].sPerceptorName = kJointKeys[i];
  }
}

void MsgParse::Parse(std::string msg) {
  m_sMsg = std::move(msg);
  ParseServerTime(m_dServerTime);
  ParseGameState(m_dGameTime, m_sPlayMode);
  ParseGyro(m_Gyro);
  ParseAcc(m_Acc);

  ClearSeeFlag();
  for (int i = 0; i < FLAG_NUM; ++i) ParseFlag(kFlagKeys[i], m_PolFlagPos[i]);
  ParsePlayer();
  ParseBall(m_PolBallPos);

  // All joint keys in one pass when the table holds the usual keys.
  bool usualKeys = true;
  for (int i = 0; i < HJ_NUM; ++i) usualKeys = usualKeys && m_HJ[i].sPerceptorName == kJointKeys[i];
  if (usualKeys) {
    int keyPos[HJ_NUM];
    FindJointKeys(m_sMsg, keyPos);
    for (int i = 0; i < HJ_NUM; ++i) {
      if (keyPos[i] >= 0) ReadJoint(m_sMsg, keyPos[i], m_HJ[i]);
    }
  } else {
    for (int i = 0; i < HJ_NUM; ++i) ParseHJ(m_HJ[i].sPerceptorName, m_HJ[i]);
  }
  ParseFRP("lf", m_frp_lf);
  ParseFRP("rf", m_frp_rf);

  if (m_iUnum == 0) {
    Parseunum(m_iUnum);
    ParseSide(m_bIsLeft);
  }
}

bool MsgParse::ParseServerTime(double& time) {
  const int pos = Search(m_sMsg, kTime, 0);
  if (pos < 0) return false;
  int end = pos;
  return ReadNumber(m_sMsg, pos, time, end);
}

bool MsgParse::ParseGameState(double& gameTime, std::string& playMode) {
  const int gs = Search(m_sMsg, kGameState, 0);
  if (gs < 0) return false;
  const int t = Search(m_sMsg, kGameTime, gs + 4);
  if (t < 0) return false;
  int end = t;
  if (!ReadNumber(m_sMsg, t, gameTime, end)) return false;
  const int pm = Search(m_sMsg, kPlayMode, end);
  if (pm < 0) return true;
  int start = pm + 3;
  int wordEnd = start;
  const std::string word = GetString(m_sMsg, start, wordEnd);
  // A word that runs into the end of the message is cut off: keep the old mode.
  if (start >= 0 && wordEnd < static_cast<int>(m_sMsg.size())) playMode = word;
  return true;
}

namespace {

// A torso sensor item, "(KEY (n NAME) (... x y z))": its name's place and
// three numbers; false when it is absent or cut off.
bool ReadSensorItem(const std::string& msg, const textscan::Key& key, std::string* name,
                    double& x, double& y, double& z) {
  const int pos = Search(msg, key, 0);
  if (pos < 0) return false;
  int start = pos + 6;
  int end = start;
  std::string text = MsgParse::GetString(msg, start, end);
  if (start < 0) return false;
  if (!ReadTriple(msg, end, x, y, z, end)) return false;
  if (name != nullptr) *name = std::move(text);
  return true;
}

}  // namespace

bool MsgParse::ParseGyro(GyroInfo& gyro) {
  double x, y, z;
  std::string name;
  if (!ReadSensorItem(m_sMsg, kGyro, &name, x, y, z)) return false;
  gyro.sName = name;
  gyro.dx = x;
  gyro.dy = y;
  gyro.dz = z;
  gyro.dTime = m_dServerTime;
  return true;
}

bool MsgParse::ParseAcc(AccInfo& acc) {
  double x, y, z;
  if (!ReadSensorItem(m_sMsg, kAcc, nullptr, x, y, z)) return false;
  acc.ax = x;
  acc.ay = y;
  acc.az = z;
  acc.dTime = m_dServerTime;
  return true;
}

bool MsgParse::ClearSeeFlag() {
  for (auto& p : m_TeamMate) p.bCanSee = false;
  for (auto& p : m_Opponent) p.bCanSee = false;
  for (auto& f : m_PolFlagPos) f.bCanSee = false;
  m_PolBallPos.bCanSee = false;
  return true;
}

bool MsgParse::ParseFlag(std::string id, PolPosInfo& flag) {
  if (!GetPolar(m_sMsg, id, flag.PolPos)) return false;
  flag.dTime = m_dServerTime;
  flag.bCanSee = true;
  return true;
}

bool MsgParse::ParseBall(PolPosInfo& ball) { return ParseFlag("B", ball); }

bool MsgParse::ParseHJ(std::string key, HJInfo& joint) {
  const int pos = FindText(m_sMsg, key, 0);
  if (pos < 0) return false;
  return ReadJoint(m_sMsg, pos, joint);
}

bool MsgParse::ParseFRP(std::string id, FRPInfo& frp) {
  // The server sends the item only while the foot touches something: without
  // it the foot carries nothing, and an old centre of pressure must not stay.
  frp = FRPInfo();
  const int pos = FindText(m_sMsg, "FRP (n " + id + ")", 0);
  if (pos < 0) return false;
  const int c = Search(m_sMsg, kCentre, pos + 10);
  if (c < 0) return false;
  FRPInfo read;
  int end = c;
  if (!ReadTriple(m_sMsg, c, read.cx, read.cy, read.cz, end)) return false;
  const int f = Search(m_sMsg, kForce, end + 2);
  if (f < 0) return false;
  if (!ReadTriple(m_sMsg, f, read.dx, read.dy, read.dz, end)) return false;
  read.dTime = m_dServerTime;
  frp = read;
  return true;
}

bool MsgParse::Parseunum(int& unum) {
  const int pos = Search(m_sMsg, kUnum, 0);
  if (pos < 0) return false;
  double value = 0;
  int end = pos;
  if (!ReadNumber(m_sMsg, pos, value, end)) return false;
  unum = TruncateToInt(value);
  return true;
}

bool MsgParse::ParseSide(bool& isLeft) {
  if (Search(m_sMsg, kLeft, 0) >= 0) {
    isLeft = true;
    return true;
  }
  if (Search(m_sMsg, kRight, 0) >= 0) {
    isLeft = false;
    return true;
  }
  return false;
}
