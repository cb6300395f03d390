// Team communication of the world model: what the goalie says, what the
// player hears from team-mates, and the damaged replay of opponent messages.

#include <cstdlib>
#include <ctime>
#include <utility>

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

std::string WorldModel::SayInfo() {
  std::string s;
  WriteSayInfo(s);
  return s;
}

void WorldModel::WriteSayInfo(std::string& s) {
  s.clear();
  if (m_iUnum != 1) return;
  s += "aiai";
  s += static_cast<char>('0' + m_iUnum);
  s += m_bIsLeft ? 'l' : 'r';
  s = FloatToStr(std::move(s), m_vSelfPos.Vx, 2);
  s = FloatToStr(std::move(s), m_vSelfPos.Vy, 2);
  // Team-mates 2 and 3 and the ball only when seen in this message.
  for (int p = 1; p <= 2; ++p) {
    if (SenseParse.m_TeamMate[p].bCanSee) {
      s = FloatToStr(std::move(s), m_TeamMate[p].vPos.Vx, 2);
      s = FloatToStr(std::move(s), m_TeamMate[p].vPos.Vy, 2);
    } else {
      s += "........";
    }
  }
  if (SenseParse.m_PolBallPos.bCanSee) {
    s = FloatToStr(std::move(s), m_vBallPos.Vx, 3);
    s = FloatToStr(std::move(s), m_vBallPos.Vy, 3);
  } else {
    s += "..........";
  }
}

std::string WorldModel::GenerateSayInfomation() { return SayText(); }

const std::string& WorldModel::SayText() {
  // Asked for twice a cycle by the goalie (printed, then said): coding is a
  // function of the plain text, so the last one is kept. The buffers keep
  // their room from cycle to cycle.
  static std::string sNow, sPlain, sCoded;
  WriteSayInfo(sNow);
  if (sNow != sPlain || sPlain.empty()) {
    CodingInto(sNow, sCoded);
    sPlain = sNow;
  }
  return sCoded;
}

std::string WorldModel::MakeErrorSayInfo() {
  std::string s;
  WriteErrorSayInfo(s);
  return s;
}

void WorldModel::WriteErrorSayInfo(std::string& s) {
  s = LastOppSay();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // One character out of each group 3-5, 6-8, ..., 18-20; the header and
  // the last character stay as the opponents sent them.
  for (int i = 1; i <= 6; ++i) {
    const std::size_t j = 3 * i + std::rand() % 3;
    if (j + 1 < s.size() && s[j] != '\0') {
      char c;
      do {
        c = static_cast<char>(40 + std::rand() % 80);
      } while (c == '(' || c == ')' || c == '\\');
      s[j] = c;
    }
  }
}

std::string WorldModel::GetOneOppSay() { return LastOppSay(); }

const std::string& WorldModel::LastOppSay() {
  static std::string sos = "12345678901234567890";
  const std::string_view heard = SenseParse.OneOppSayView();
  if (!heard.empty()) sos.assign(heard);
  return sos;
}

std::string WorldModel::HearFormServer() { return SenseParse.GetHearMsg(); }

std::string WorldModel::HearInfo() { return HeardBroadcast(); }

const std::string& WorldModel::HeardBroadcast() {
  // Asked for up to three times a cycle; decoding is a function of the
  // heard text, so the last one is kept.
  static std::string sCoded, sPlain;
  static bool bDecoded = false;
  const std::string_view heard = SenseParse.HearMsgView();
  if (!bDecoded || heard != sCoded) {
    DecodingInto(heard, sPlain);
    sCoded.assign(heard);
    bDecoded = true;
  }
  return sPlain;
}

void WorldModel::UpdateHearMsg() {
  // The decision asks for speech anew in every cycle.
  ShouldSay = false;
}
