#include "parser_state.h"

#include <cstdio>

namespace parsertest {

namespace {

std::string Exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void AddPolar(std::vector<std::pair<std::string, std::string>>& out, const std::string& name, const Polar& p) {
  out.emplace_back(name + ".Px", Exact(p.Px));
  out.emplace_back(name + ".Py", Exact(p.Py));
  out.emplace_back(name + ".Pz", Exact(p.Pz));
}

void AddPlayer(std::vector<std::pair<std::string, std::string>>& out, const std::string& name,
               const PlayerPolPosInfo& p) {
  AddPolar(out, name + ".head", p.headPos);
  AddPolar(out, name + ".rlowerarm", p.rlowerarmPos);
  AddPolar(out, name + ".llowerarm", p.llowerarmPos);
  AddPolar(out, name + ".rfoot", p.rfootPos);
  AddPolar(out, name + ".lfoot", p.lfootPos);
  out.emplace_back(name + ".dTime", Exact(p.dTime));
  out.emplace_back(name + ".bCanSee", p.bCanSee ? "1" : "0");
}

void AddFrp(std::vector<std::pair<std::string, std::string>>& out, const std::string& name, const FRPInfo& f) {
  const double values[] = {f.cx, f.cy, f.cz, f.dx, f.dy, f.dz, f.dTime};
  const char* names[] = {"cx", "cy", "cz", "dx", "dy", "dz", "dTime"};
  for (int i = 0; i < 7; ++i) out.emplace_back(name + "." + names[i], Exact(values[i]));
}

std::string Triple(double a, double b, double c) {
  return "(pol " + Exact(a) + " " + Exact(b) + " " + Exact(c) + ")";
}

std::string PlayerBlock(const std::string& team, int id, double base, bool withHead) {
  std::string s = "(P (team " + team + ") (id " + std::to_string(id) + ")";
  if (withHead) s += " (head " + Triple(base, base + 0.25, base + 0.5) + ")";
  s += " (rlowerarm " + Triple(base + 1, base + 1.25, base + 1.5) + ")";
  s += " (llowerarm " + Triple(base + 2, base + 2.25, base + 2.5) + ")";
  s += " (rfoot " + Triple(base + 3, base + 3.25, base + 3.5) + ")";
  s += " (lfoot " + Triple(base + 4, base + 4.25, base + 4.5) + "))";
  return s;
}

std::vector<std::string> SplitAt(const std::string& text, std::size_t from, std::size_t to) {
  std::vector<std::string> items;
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '(') {
      if (depth == 0) begin = i;
      ++depth;
    } else if (text[i] == ')' && depth > 0) {
      --depth;
      if (depth == 0) items.push_back(text.substr(begin, i - begin + 1));
    }
  }
  return items;
}

}  // namespace

const char* const kJointKeys[HJ_NUM] = {"hj1",  "hj2",  "laj1", "raj1", "laj2", "raj2", "laj3", "raj3",
                                        "laj4", "raj4", "llj1", "rlj1", "llj2", "rlj2", "llj3", "rlj3",
                                        "llj4", "rlj4", "llj5", "rlj5", "llj6", "rlj6"};

std::vector<std::pair<std::string, std::string>> Snapshot(const MsgParse& p) {
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("ServerTime", Exact(p.m_dServerTime));
  out.emplace_back("GameTime", Exact(p.m_dGameTime));
  out.emplace_back("Unum", std::to_string(p.m_iUnum));
  out.emplace_back("IsLeft", p.m_bIsLeft ? "1" : "0");
  out.emplace_back("TeamName", p.m_sTeamName);
  out.emplace_back("OppTeamName", p.m_sOppTeamName);
  out.emplace_back("PlayMode", p.m_sPlayMode);
  out.emplace_back("Gyro.sName", p.m_Gyro.sName);
  out.emplace_back("Gyro.dx", Exact(p.m_Gyro.dx));
  out.emplace_back("Gyro.dy", Exact(p.m_Gyro.dy));
  out.emplace_back("Gyro.dz", Exact(p.m_Gyro.dz));
  out.emplace_back("Gyro.dTime", Exact(p.m_Gyro.dTime));
  for (int i = 0; i < PLAYER_NUM; ++i) {
    AddPlayer(out, "TeamMate" + std::to_string(i + 1), p.m_TeamMate[i]);
    AddPlayer(out, "Opponent" + std::to_string(i + 1), p.m_Opponent[i]);
  }
  for (int i = 0; i < FLAG_NUM; ++i) {
    const std::string name = "Flag" + std::to_string(i);
    AddPolar(out, name, p.m_PolFlagPos[i].PolPos);
    out.emplace_back(name + ".dTime", Exact(p.m_PolFlagPos[i].dTime));
    out.emplace_back(name + ".bCanSee", p.m_PolFlagPos[i].bCanSee ? "1" : "0");
  }
  AddPolar(out, "Ball", p.m_PolBallPos.PolPos);
  out.emplace_back("Ball.dTime", Exact(p.m_PolBallPos.dTime));
  out.emplace_back("Ball.bCanSee", p.m_PolBallPos.bCanSee ? "1" : "0");
  for (int i = 0; i < HJ_NUM; ++i) {
    const HJInfo& j = p.m_HJ[i];
    const std::string name = "HJ" + std::to_string(i);
    out.emplace_back(name + ".ID", std::to_string(j.ID));
    out.emplace_back(name + ".sPerceptorName", j.sPerceptorName);
    out.emplace_back(name + ".sEffectorName", j.sEffectorName);
    out.emplace_back(name + ".fAngle", Exact(j.fAngle));
    out.emplace_back(name + ".fAngleRate", Exact(j.fAngleRate));
    out.emplace_back(name + ".dTime", Exact(j.dTime));
  }
  AddFrp(out, "frp_lf", p.m_frp_lf);
  AddFrp(out, "frp_rf", p.m_frp_rf);
  return out;
}

std::string DistinctMessage(const std::string& ownTeam, const std::string& oppTeam, int ownUnum) {
  static const char* const kFlags[] = {"F1L", "G1L", "G2L", "F2L", "F1R", "G1R", "G2R", "F2R"};
  std::string s = "(time (now 999.5))(GS (t 888.5) (pm PrevMode))";
  s += "(GYR (n prevgyro) (rt 111.5 -112.5 113.5))";
  s += "(See";
  for (int i = 0; i < FLAG_NUM; ++i) s += " (" + std::string(kFlags[i]) + " " + Triple(50 + i, 60 + i, 70 + i) + ")";
  s += " (B " + Triple(41.5, 42.5, 43.5) + ")";
  for (int id = 1; id <= PLAYER_NUM; ++id) {
    s += " " + PlayerBlock(ownTeam, id, 100 + 10 * id, id != ownUnum);
    s += " " + PlayerBlock(oppTeam, id, 300 + 10 * id, true);
  }
  s += ")";
  for (int i = 0; i < HJ_NUM; ++i) {
    s += "(HJ (n " + std::string(kJointKeys[i]) + ") (ax " + Exact(-170.5 + i) + "))";
  }
  s += "(FRP (n lf) (c 1.5 2.5 3.5) (f 4.5 5.5 6.5))(FRP (n rf) (c 7.5 8.5 9.5) (f 10.5 11.5 12.5))";
  return s;
}

std::vector<std::string> SplitItems(const std::string& msg) { return SplitAt(msg, 0, msg.size()); }

std::vector<std::string> SplitSeeItems(const std::string& seeItem) {
  if (seeItem.size() < 2) return {};
  return SplitAt(seeItem, 1, seeItem.size() - 1);
}

}  // namespace parsertest
