// The player blocks of the vision item:
//   (P (team NAME) (id N) (head (pol d h v)) (rlowerarm (pol d h v))
//      (llowerarm (pol d h v)) (rfoot (pol d h v)) (lfoot (pol d h v)))
// with any part missing when out of view. The robot's own body comes as a
// block without a head; only its feet are taken from it.

#include <iostream>

#include "perception/msgparse.h"
#include "perception/textscan.h"

namespace {

int Search(const std::string& msg, const textscan::Key& key, int from) { return textscan::Find(msg, key, from); }

// The first index p of key with from <= p < limit, or -1.
int FindBefore(const std::string& msg, const textscan::Key& key, int from, int limit) {
  return textscan::Find(msg.data(), static_cast<int>(msg.size()), key, from, limit);
}

// True when the first key at or after from stands at p (from <= p).
bool FirstAt(const std::string& msg, const textscan::Key& key, int from, int p) {
  if (from < 0) return false;
  const int len = static_cast<int>(msg.size());
  for (int q = from; q < p; ++q) {
    if (textscan::At(msg.data(), len, key, q)) return false;
  }
  return textscan::At(msg.data(), len, key, p);
}

// The triple after from into out; false (out unchanged) when the message ends
// before its third number. end is set to the last index of the third number.
bool ReadPolar(const std::string& msg, int from, Polar& out, int& end) {
  int start = from;
  int last = from - 1;
  const Polar p = MsgParse::GetPolar(msg, start, last);
  if (start < 0) return false;
  out = p;
  end = last;
  return true;
}

struct BodyPart {
  textscan::Key key;  // the part name and the opening of its triple
  Polar PlayerPolPosInfo::*field;
};

const BodyPart kArmsAndFeet[] = {
    {"rlowerarm (pol", &PlayerPolPosInfo::rlowerarmPos},
    {"llowerarm (pol", &PlayerPolPosInfo::llowerarmPos},
    {"rfoot (pol", &PlayerPolPosInfo::rfootPos},
    {"lfoot (pol", &PlayerPolPosInfo::lfootPos},
};

const BodyPart kOwnFeet[] = {
    {"rfoot (pol", &PlayerPolPosInfo::rfootPos},
    {"lfoot (pol", &PlayerPolPosInfo::lfootPos},
};

constexpr textscan::Key kBlock("P (team");
constexpr textscan::Key kId("id");
constexpr textscan::Key kBlockEnd(")))");
constexpr textscan::Key kHead("head (pol");

const Polar kFootNotSeen(-1, -1, -1);

}  // namespace

bool MsgParse::ParsePlayer() {
  const std::string& msg = m_sMsg;
  const int len = static_cast<int>(msg.size());
  int scan = Search(msg, kBlock, 0);
  if (scan < 0) return false;

  // Every pass moves scan past the id number of the block it read, so the
  // walk always ends; any number missing at the end of the message ends it.
  while (scan > 0 && scan < len) {
    const int block = Search(msg, kBlock, scan - 1);
    if (block < 0) return false;
    int start = block + 8;
    int end = start;
    const std::string team = GetString(msg, start, end);
    if (start < 0) return false;
    const int id = Search(msg, kId, end);
    if (id < 0) return false;
    start = id + 2;
    const double idValue = GetFloat(msg, start, end);
    if (start < 0) return false;
    const int num = TruncateToInt(idValue);
    const bool numbered = num >= 1 && num <= PLAYER_NUM;
    const bool ownTeam = team == m_sTeamName;

    if (numbered && ownTeam && num == OwnUnum()) {
      // Own body: only the feet, and only those inside this block.
      const int idEnd = end;
      const int blockEnd = Search(msg, kBlockEnd, idEnd);
      if (blockEnd < 0) return false;
      PlayerPolPosInfo& self = m_TeamMate[num - 1];
      for (const BodyPart& part : kOwnFeet) {
        Polar& foot = self.*part.field;
        const int pos = FindBefore(msg, part.key, idEnd, blockEnd);
        if (pos < 0) {
          foot = kFootNotSeen;
        } else if (!ReadPolar(msg, pos + part.key.n, foot, end)) {
          foot = kFootNotSeen;
          return false;
        }
      }
    }

    const int head = Search(msg, kHead, end);
    if (head < 0) return false;
    scan = end + 1;
    if (head - scan > 20) continue;  // the head is another block's: this one has none

    Polar headPos;
    if (!ReadPolar(msg, head + 8, headPos, end)) return false;
    scan = end + 1;
    if (!numbered) continue;

    PlayerPolPosInfo& player = ownTeam ? m_TeamMate[num - 1] : m_Opponent[num - 1];
    if (!ownTeam) m_sOppTeamName = team;
    player.headPos = headPos;
    bool messageEnded = false;
    for (const BodyPart& part : kArmsAndFeet) {
      // A part counts only when it follows the previous one directly: "))",
      // blank, "(". It is the first one from scan when none starts earlier.
      if (!FirstAt(msg, part.key, scan, scan + 4)) continue;
      if (!ReadPolar(msg, scan + 4 + part.key.n, player.*part.field, end)) {
        messageEnded = true;
        break;
      }
      scan = end + 1;
    }
    player.dTime = m_dServerTime;
    player.bCanSee = true;
    if (ownTeam) std::cout << "why?\n";
    if (messageEnded) return false;
  }
  return true;
}
