/*
 * Runs one arbitrary text through hearing, decoding, replay and localisation, and stops at the
 * first result that breaks a rule. RunHearPath resets the globals, then sets the side in both the
 * parser and the world model before any search. The parser's opponent search comes before the
 * world model is asked for the last opponent message, because the two answers are compared.
 * CheckDecoded is applied to the broadcast found and to the raw text.
 */
#include "harness/hear_path.h"

#include <cmath>

#include "harness/command_text.h"
#include "harness/player_reset.h"
#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace fuzzharness {

namespace {

bool Fail(std::string* why, const std::string& what) {
  if (why) *why = what;
  return false;
}

// Symbols a decoded broadcast may hold.
bool IsPlainSymbol(char c) {
  return c == 'a' || c == 'i' || c == 'l' || c == 'r' || c == '-' || c == '.' ||
         (c >= '0' && c <= '?');
}

bool CheckDecoded(const std::string& coded, std::string* why) {
  const std::string plain = WorldModel::Decoding(coded);
  // Empty means the text did not decode, which arbitrary input is free to do.
  if (plain.empty()) return true;
  if (plain.size() != 40) return Fail(why, "decoded broadcast of " + std::to_string(plain.size()) + " characters");
  // The first six characters are left out of the alphabet check; the first position field starts
  // at 6.
  for (std::size_t i = 6; i < plain.size(); ++i) {
    if (!IsPlainSymbol(plain[i])) return Fail(why, "decoded symbol out of the alphabet: " + plain);
  }
  // A text that decodes is a broadcast, and coding it again gives it back.
  if (WorldModel::Coding(plain) != coded) return Fail(why, "decode then code changed " + coded);
  // Positions read from it lie inside what the fields can carry.
  const int heads[] = {6, 14, 22};
  for (int head : heads) {
    Vector v;
    // The range test is negated as a whole so that a NaN, for which each comparison is false,
    // fails too.
    if (WorldModel::HeardPair(plain, head, false, v) &&
        !(std::fabs(v.Vx) < 16 && std::fabs(v.Vy) < 16)) {
      return Fail(why, "heard position out of range from " + plain);
    }
  }
  Vector ball;
  if (WorldModel::HeardPair(plain, 30, true, ball) && !(std::fabs(ball.Vx) < 16 && std::fabs(ball.Vy) < 16))
    return Fail(why, "heard ball out of range from " + plain);
  return true;
}

}  // namespace

bool RunHearPath(const std::string& data, std::string* why) {
  if (data.empty()) return true;
  const unsigned char head = static_cast<unsigned char>(data[0]);
  const bool left = head % 2 == 0;
  const int unums[] = {1, 2, 3, 7};
  // Head byte 5 is odd, so the right side, and 5 / 2 = 2 picks uniform 3.
  const int unum = unums[(head / 2) % 4];
  const std::string text = data.substr(1);

  ResetPlayer();
  SenseParse.m_bIsLeft = left;
  wm.m_bIsLeft = left;
  wm.m_iUnum = unum;
  SenseParse.m_sMsg = text;

  const std::string broadcast = SenseParse.GetHearMsg();
  if (!broadcast.empty()) {
    if (broadcast.compare(0, 3, WorldModel::CodedHeader(1, left)) != 0)
      return Fail(why, "broadcast without the own goalie's header: " + broadcast);
    if (broadcast.size() > 22 || broadcast.find(')') != std::string::npos)
      return Fail(why, "broadcast overruns its item: " + broadcast);
  }
  if (!CheckDecoded(broadcast, why) || !CheckDecoded(text, why)) return false;
  // A prefix that decodes by itself is tried apart from the text behind it.
  if (text.size() >= 19 && !CheckDecoded(text.substr(0, 19), why)) return false;

  const std::string opp = SenseParse.GetOneOppSay();
  if (opp != "/0" && (opp.size() > 20 || opp.find_first_of(" )") != std::string::npos))
    return Fail(why, "opponent message overruns its item: " + opp);

  const std::string last = wm.GetOneOppSay();
  if (last.empty()) return Fail(why, "no last opponent message");
  // An empty answer from the parser sets no expectation for last.
  if (!opp.empty() && last != opp) return Fail(why, "last opponent message not kept: " + last);
  const std::string replay = wm.MakeErrorSayInfo();
  if (replay.size() != last.size()) return Fail(why, "replay changed the length: " + replay);
  // One-way rule: IsSayable may refuse a legal text, but what it accepts must pass IsLegalSayText.
  if (WorldModel::IsSayable(replay) && !IsLegalSayText(replay))
    return Fail(why, "replay taken as sayable but the server refuses it: " + replay);

  // The localisation's use of the broadcast: positions stay finite.
  wm.LocaByHear(wm.HearInfo());
  if (!std::isfinite(wm.m_vSelfPos.Vx) || !std::isfinite(wm.m_vSelfPos.Vy))
    return Fail(why, "own position not finite after hearing");
  return true;
}

}  // namespace fuzzharness
