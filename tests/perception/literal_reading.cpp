/*
 * Turns the text of one perceptor message into field values of an MsgParse by plain key searches
 * over the string. Read drives the work: a reader finds its key, hands an index near the key's end
 * to GetFloat, GetString or GetPolar, and stores the result once the numbers it needs were found.
 * Position travels through start and end, which the low-level readers update; a start of -1 tells
 * the caller that nothing was found. The server time is read first because later items are stamped
 * with it, and the seen flags are cleared before landmarks and players are read.
 */
#include "literal_reading.h"

#include <cmath>
#include <iostream>

namespace literal {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Index of key at or after from, or -1; nothing is found from a negative start.
int Find(std::string msg, std::string key, int from) {
  if (from < 0) return -1;
  const std::string::size_type pos = msg.find(key, static_cast<std::string::size_type>(from));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// The first digit is worth 10^(n-1), n being the number of characters before the point, and the
// place shrinks tenfold per digit. "-12.5" has n = 2, so it sums 1*10 + 2*1 + 5*0.1 and negates to
// -12.5. With nothing before the point the place starts at 0.1.
double StringToFloat(std::string s) {
  if (s.empty()) return 0;
  double sign = 1;
  std::string::size_type i = 0;
  if (s[0] == '-') {
    sign = -1;
    i = 1;
  }
  std::string::size_type dot = s.find('.');
  if (dot == std::string::npos) dot = s.size();
  const int n = dot > i ? static_cast<int>(dot - i) : 0;
  double place = std::pow(10.0, n - 1);
  double sum = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == '.') continue;
    sum += (s[i] - '0') * place;
    place = place / 10;
  }
  return sum * sign;
}

// A number counts when a blank stands before it and a blank or closing bracket after it, so one
// that touches the end of the message is refused. In "(id 1e-05 3)" the run "1" is followed by
// 'e', the search goes on, and 3 is returned. On success start and end are the first and last
// index of the number; on failure start is -1 and end is left alone.
double GetFloat(std::string msg, int& start, int& end) {
  const int len = static_cast<int>(msg.size());
  int from = start;
  while (from >= 0 && from < len) {
    const int blank = Find(msg, " ", from);
    if (blank < 0) break;
    const int first = blank + 1;
    bool begins = false;
    if (first < len && Digit(msg[first])) begins = true;
    if (first + 1 < len && msg[first] == '-' && Digit(msg[first + 1])) begins = true;
    if (!begins) {
      from = first;
      continue;
    }
    int last = first;
    while (last + 1 < len && (Digit(msg[last + 1]) || msg[last + 1] == '.' || msg[last + 1] == '-')) last++;
    if (last + 1 < len && (msg[last + 1] == ' ' || msg[last + 1] == ')')) {
      start = first;
      end = last;
      return StringToFloat(msg.substr(first, last - first + 1));
    }
    from = last;
  }
  start = -1;
  return 0;
}

// Unlike in GetFloat, end is one past the word here, so it equals the message length when nothing
// closes the word.
std::string GetString(std::string msg, int& start, int& end) {
  const int len = static_cast<int>(msg.size());
  if (start < 0) return std::string();
  int first = start;
  while (first < len && (msg[first] == '(' || msg[first] == ')' || msg[first] == ' ')) first++;
  if (first >= len) {
    start = -1;
    return std::string();
  }
  int last = first;
  while (last < len && msg[last] != ')' && msg[last] != ' ') last++;
  start = first;
  end = last;
  return msg.substr(first, last - first);
}

// Three numbers from start; false when any is missing. end: last index of the third.
bool GetPolar(std::string msg, int start, Polar& out, int& end) {
  double v[3];
  int s = start;
  int e = start - 1;
  for (int k = 0; k < 3; ++k) {
    // GetFloat needs the blank before a number, so the next search starts right behind the last
    // digit.
    if (k > 0) s = e + 1;
    v[k] = GetFloat(msg, s, e);
    if (s < 0) return false;
  }
  // Written once the third number is there, so a failed read leaves the caller's value alone.
  out = Polar(v[0], v[1], v[2]);
  end = e;
  return true;
}

int ToInt(double v) {
  // The low bound lies one below the smallest int because the cast truncates towards zero:
  // -2147483648.5 still fits. The negated test also sends NaN to 0.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
  return static_cast<int>(v);
}

void ReadLandmark(MsgParse& p, std::string msg, std::string id, PolPosInfo& out) {
  const int pos = Find(msg, "(" + id + " (pol", 0);
  if (pos < 0) return;
  int end = 0;
  Polar pol;
  // Offset 7 suits the shortest key: in "(B (pol" it lands on the blank before the first number,
  // in "(F1L (pol" two characters earlier, which GetFloat skips.
  if (!GetPolar(msg, pos + 7, pol, end)) return;
  out.PolPos = pol;
  out.dTime = p.m_dServerTime;
  out.bCanSee = true;
}

// A foot whose item is missing or cut off has no contact: all 0.
void ReadFoot(MsgParse& p, std::string msg, std::string id, FRPInfo& frp) {
  frp = FRPInfo();
  const int pos = Find(msg, "FRP (n " + id + ")", 0);
  if (pos < 0) return;
  const int c = Find(msg, "c", pos + 10);
  if (c < 0) return;
  int end = 0;
  Polar centre;
  if (!GetPolar(msg, c, centre, end)) return;
  const int f = Find(msg, "f", end + 2);
  if (f < 0) return;
  Polar force;
  if (!GetPolar(msg, f, force, end)) return;
  // Stored after both triples are read, so a whole centre with a cut-off force still leaves zeros.
  frp.cx = centre.Px;
  frp.cy = centre.Py;
  frp.cz = centre.Pz;
  frp.dx = force.Px;
  frp.dy = force.Py;
  frp.dz = force.Pz;
  frp.dTime = p.m_dServerTime;
}

void ReadPlayers(MsgParse& p, std::string msg, int ownUnum) {
  static const char* const kParts[4] = {"rlowerarm (pol", "llowerarm (pol", "rfoot (pol", "lfoot (pol"};
  const int len = static_cast<int>(msg.size());
  int scan = Find(msg, "P (team", 0);
  if (scan < 0) return;
  while (scan > 0 && scan < len) {
    const int block = Find(msg, "P (team", scan - 1);
    if (block < 0) return;
    int start = block + 8;
    int end = start;
    const std::string team = GetString(msg, start, end);
    if (start < 0) return;
    const int idPos = Find(msg, "id", end);
    if (idPos < 0) return;
    start = idPos + 2;
    const double idValue = GetFloat(msg, start, end);
    if (start < 0) return;
    const int n = ToInt(idValue);
    const bool numbered = n >= 1 && n <= 11;
    const bool mine = team == p.m_sTeamName;

    if (numbered && mine && n == ownUnum) {
      const int idEnd = end;
      // Both feet are searched from the id, so their order does not matter. A key found past the
      // closing ")))" lies outside this block, and the foot becomes (-1, -1, -1).
      const int blockEnd = Find(msg, ")))", idEnd);
      if (blockEnd < 0) return;
      const std::string footKeys[2] = {"rfoot (pol", "lfoot (pol"};
      Polar* feet[2] = {&p.m_TeamMate[n - 1].rfootPos, &p.m_TeamMate[n - 1].lfootPos};
      for (int k = 0; k < 2; ++k) {
        const int pos = Find(msg, footKeys[k], idEnd);
        if (pos < 0 || pos >= blockEnd) {
          *feet[k] = Polar(-1, -1, -1);
          continue;
        }
        if (!GetPolar(msg, pos + 10, *feet[k], end)) {
          *feet[k] = Polar(-1, -1, -1);
          return;
        }
      }
    }

    const int head = Find(msg, "head (pol", end);
    if (head < 0) return;
    scan = end + 1;
    // In "(id 2) (head (pol" the key sits 3 characters after scan. A distance over 20 is taken as
    // the head of another block, so this one sets no head, arms or seen flag.
    if (head - scan > 20) continue;
    Polar headPos;
    if (!GetPolar(msg, head + 8, headPos, end)) return;
    scan = end + 1;
    if (!numbered) continue;

    PlayerPolPosInfo& rec = mine ? p.m_TeamMate[n - 1] : p.m_Opponent[n - 1];
    if (!mine) p.m_sOppTeamName = team;
    rec.headPos = headPos;
    Polar* fields[4] = {&rec.rlowerarmPos, &rec.llowerarmPos, &rec.rfootPos, &rec.lfootPos};
    bool cut = false;
    for (int k = 0; k < 4; ++k) {
      const std::string key = kParts[k];
      // scan is on the bracket after the last number, and in "3)) (rfoot (pol" the next key starts
      // 4 characters on. A key found elsewhere is not the next part of this player and is passed
      // over, so parts must come in kParts order, though some may be missing.
      if (Find(msg, key, scan) != scan + 4) continue;
      if (!GetPolar(msg, scan + 4 + static_cast<int>(key.size()), *fields[k], end)) {
        cut = true;
        break;
      }
      scan = end + 1;
    }
    // Reached with a cut-off part too: the head was whole, so the player still counts as seen
    // before the walk ends.
    rec.dTime = p.m_dServerTime;
    rec.bCanSee = true;
    if (mine) std::cout << "why?\n";
    if (cut) return;
  }
}

}  // namespace

void Read(MsgParse& p, std::string msg, int ownUnum) {
  p.m_sMsg = msg;

  int pos = Find(msg, "time (now", 0);
  if (pos >= 0) {
    int start = pos, end = pos;
    const double t = GetFloat(msg, start, end);
    if (start >= 0) p.m_dServerTime = t;
  }

  pos = Find(msg, "(GS", 0);
  if (pos >= 0) {
    const int t = Find(msg, "(t ", pos + 4);
    int start = t, end = t;
    const double g = GetFloat(msg, start, end);
    if (t >= 0 && start >= 0) {
      p.m_dGameTime = g;
      const int pm = Find(msg, "pm", end);
      if (pm >= 0) {
        int wstart = pm + 3, wend = wstart;
        const std::string word = GetString(msg, wstart, wend);
        if (wstart >= 0 && wend < static_cast<int>(msg.size())) p.m_sPlayMode = word;
      }
    }
  }

  pos = Find(msg, "GYR (n", 0);
  if (pos >= 0) {
    int start = pos + 6, end = start;
    const std::string name = GetString(msg, start, end);
    Polar rates;
    int last = 0;
    if (start >= 0 && GetPolar(msg, end, rates, last)) {
      p.m_Gyro.sName = name;
      p.m_Gyro.dx = rates.Px;
      p.m_Gyro.dy = rates.Py;
      p.m_Gyro.dz = rates.Pz;
      p.m_Gyro.dTime = p.m_dServerTime;
    }
  }

  pos = Find(msg, "ACC (n", 0);
  if (pos >= 0) {
    int start = pos + 6, end = start;
    // Called to move end past the name; the word itself is not stored.
    GetString(msg, start, end);
    Polar a;
    int last = 0;
    if (start >= 0 && GetPolar(msg, end, a, last)) {
      p.m_Acc.ax = a.Px;
      p.m_Acc.ay = a.Py;
      p.m_Acc.az = a.Pz;
      p.m_Acc.dTime = p.m_dServerTime;
    }
  }

  // Positions and times stay, so an unseen item keeps its last known place with the flag off.
  for (auto& r : p.m_TeamMate) r.bCanSee = false;
  for (auto& r : p.m_Opponent) r.bCanSee = false;
  for (auto& r : p.m_PolFlagPos) r.bCanSee = false;
  p.m_PolBallPos.bCanSee = false;
  const char* const flags[FLAG_NUM] = {"F1L", "G1L", "G2L", "F2L", "F1R", "G1R", "G2R", "F2R"};
  for (int i = 0; i < FLAG_NUM; ++i) ReadLandmark(p, msg, flags[i], p.m_PolFlagPos[i]);
  ReadPlayers(p, msg, ownUnum);
  ReadLandmark(p, msg, "B", p.m_PolBallPos);

  for (int i = 0; i < HJ_NUM; ++i) {
    const int key = Find(msg, p.m_HJ[i].sPerceptorName, 0);
    if (key < 0) continue;
    // With a three-letter name such as hj1, key + 6 is where "ax" starts in "hj1) (ax".
    const int ax = Find(msg, "ax", key + 6);
    if (ax < 0) continue;
    int start = ax + 2, end = start;
    const double a = GetFloat(msg, start, end);
    if (start >= 0) p.m_HJ[i].fAngle = a;
  }
  ReadFoot(p, msg, "lf", p.m_frp_lf);
  ReadFoot(p, msg, "rf", p.m_frp_rf);

  // Number and side are read while no number is held; once one is stored, later messages no longer
  // change the side.
  if (p.m_iUnum == 0) {
    pos = Find(msg, "(unum", 0);
    if (pos >= 0) {
      int start = pos, end = pos;
      const double u = GetFloat(msg, start, end);
      if (start >= 0) p.m_iUnum = ToInt(u);
    }
    if (Find(msg, "(team left", 0) >= 0) {
      p.m_bIsLeft = true;
    } else if (Find(msg, "(team right", 0) >= 0) {
      p.m_bIsLeft = false;
    }
  }
}

}  // namespace literal
