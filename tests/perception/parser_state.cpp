/*
 * Flattens a MsgParse into ordered lists, builds a synthetic server message and cuts messages into
 * bracketed items. One template, VisitAll, fixes the field order, and the emitter passed to it
 * decides what to keep: name and text pairs, bare values, or names alone. Because the bare values
 * and the name lists come from the same walk, index i means the same field in both. The name lists
 * are built once, on first use, and then shared by later lookups.
 */
#include "parser_state.h"

#include <cstdio>
#include <cstring>

namespace parsertest {

namespace {

std::string Exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Field names are only built when a visitor wants them.
struct Name {
  const char* group;
  int index;  // -1: none
  const char* field;
  std::string Text() const {
    std::string s = group;
    // Index and field are both optional: {"TeamMate", 3, "head.Px"} gives "TeamMate3.head.Px",
    // {"Ball", -1, "Px"} gives "Ball.Px" and {"Unum", -1, ""} gives "Unum".
    if (index >= 0) s += std::to_string(index);
    if (*field) s += std::string(".") + field;
    return s;
  }
};

// The order of these calls is the index order of State, and no call depends on a field's value, so
// two parsers give lists of equal length that can be compared entry by entry. A field not emitted
// here goes unnoticed by Snapshot and Capture alike.
template <class Emit>
void VisitAll(const MsgParse& p, Emit& emit) {
  emit.Num(Name{"ServerTime", -1, ""}, p.m_dServerTime);
  emit.Num(Name{"GameTime", -1, ""}, p.m_dGameTime);
  emit.Num(Name{"Unum", -1, ""}, p.m_iUnum);
  emit.Num(Name{"IsLeft", -1, ""}, p.m_bIsLeft);
  emit.Str(Name{"TeamName", -1, ""}, p.m_sTeamName);
  emit.Str(Name{"OppTeamName", -1, ""}, p.m_sOppTeamName);
  emit.Str(Name{"PlayMode", -1, ""}, p.m_sPlayMode);
  emit.Str(Name{"Gyro", -1, "sName"}, p.m_Gyro.sName);
  emit.Num(Name{"Gyro", -1, "dx"}, p.m_Gyro.dx);
  emit.Num(Name{"Gyro", -1, "dy"}, p.m_Gyro.dy);
  emit.Num(Name{"Gyro", -1, "dz"}, p.m_Gyro.dz);
  emit.Num(Name{"Gyro", -1, "dTime"}, p.m_Gyro.dTime);
  emit.Num(Name{"Acc", -1, "ax"}, p.m_Acc.ax);
  emit.Num(Name{"Acc", -1, "ay"}, p.m_Acc.ay);
  emit.Num(Name{"Acc", -1, "az"}, p.m_Acc.az);
  emit.Num(Name{"Acc", -1, "dTime"}, p.m_Acc.dTime);
  // Rows must stay in the order of the parts array below, since k picks both the name and the
  // value.
  const char* polarFields[5][3] = {{"head.Px", "head.Py", "head.Pz"},
                                   {"rlowerarm.Px", "rlowerarm.Py", "rlowerarm.Pz"},
                                   {"llowerarm.Px", "llowerarm.Py", "llowerarm.Pz"},
                                   {"rfoot.Px", "rfoot.Py", "rfoot.Pz"},
                                   {"lfoot.Px", "lfoot.Py", "lfoot.Pz"}};
  for (int i = 0; i < PLAYER_NUM; ++i) {
    for (int team = 0; team < 2; ++team) {
      const PlayerPolPosInfo& pl = team == 0 ? p.m_TeamMate[i] : p.m_Opponent[i];
      const char* group = team == 0 ? "TeamMate" : "Opponent";
      const Polar* parts[5] = {&pl.headPos, &pl.rlowerarmPos, &pl.llowerarmPos, &pl.rfootPos, &pl.lfootPos};
      for (int k = 0; k < 5; ++k) {
        // Players are named from 1, while flags and joints keep their array index from 0:
        // m_TeamMate[0] appears as "TeamMate1".
        emit.Num(Name{group, i + 1, polarFields[k][0]}, parts[k]->Px);
        emit.Num(Name{group, i + 1, polarFields[k][1]}, parts[k]->Py);
        emit.Num(Name{group, i + 1, polarFields[k][2]}, parts[k]->Pz);
      }
      emit.Num(Name{group, i + 1, "dTime"}, pl.dTime);
      emit.Num(Name{group, i + 1, "bCanSee"}, pl.bCanSee);
    }
  }
  for (int i = 0; i < FLAG_NUM; ++i) {
    const PolPosInfo& f = p.m_PolFlagPos[i];
    emit.Num(Name{"Flag", i, "Px"}, f.PolPos.Px);
    emit.Num(Name{"Flag", i, "Py"}, f.PolPos.Py);
    emit.Num(Name{"Flag", i, "Pz"}, f.PolPos.Pz);
    emit.Num(Name{"Flag", i, "dTime"}, f.dTime);
    emit.Num(Name{"Flag", i, "bCanSee"}, f.bCanSee);
  }
  emit.Num(Name{"Ball", -1, "Px"}, p.m_PolBallPos.PolPos.Px);
  emit.Num(Name{"Ball", -1, "Py"}, p.m_PolBallPos.PolPos.Py);
  emit.Num(Name{"Ball", -1, "Pz"}, p.m_PolBallPos.PolPos.Pz);
  emit.Num(Name{"Ball", -1, "dTime"}, p.m_PolBallPos.dTime);
  emit.Num(Name{"Ball", -1, "bCanSee"}, p.m_PolBallPos.bCanSee);
  for (int i = 0; i < HJ_NUM; ++i) {
    const HJInfo& j = p.m_HJ[i];
    emit.Num(Name{"HJ", i, "ID"}, j.ID);
    emit.Str(Name{"HJ", i, "sPerceptorName"}, j.sPerceptorName);
    emit.Str(Name{"HJ", i, "sEffectorName"}, j.sEffectorName);
    emit.Num(Name{"HJ", i, "fAngle"}, j.fAngle);
    emit.Num(Name{"HJ", i, "fAngleRate"}, j.fAngleRate);
    emit.Num(Name{"HJ", i, "dTime"}, j.dTime);
  }
  const FRPInfo* feet[2] = {&p.m_frp_lf, &p.m_frp_rf};
  const char* footNames[2] = {"frp_lf", "frp_rf"};
  for (int k = 0; k < 2; ++k) {
    const FRPInfo& f = *feet[k];
    emit.Num(Name{footNames[k], -1, "cx"}, f.cx);
    emit.Num(Name{footNames[k], -1, "cy"}, f.cy);
    emit.Num(Name{footNames[k], -1, "cz"}, f.cz);
    emit.Num(Name{footNames[k], -1, "dx"}, f.dx);
    emit.Num(Name{footNames[k], -1, "dy"}, f.dy);
    emit.Num(Name{footNames[k], -1, "dz"}, f.dz);
    emit.Num(Name{footNames[k], -1, "dTime"}, f.dTime);
  }
}

struct NamedEmit {
  std::vector<std::pair<std::string, std::string>> out;
  void Num(const Name& n, double v) { out.emplace_back(n.Text(), Exact(v)); }
  void Str(const Name& n, const std::string& v) { out.emplace_back(n.Text(), v); }
};

struct StateEmit {
  State state;
  void Num(const Name&, double v) { state.numbers.push_back(v); }
  void Str(const Name&, const std::string& v) { state.texts.push_back(v); }
};

struct NameListEmit {
  std::vector<std::string> numbers;
  std::vector<std::string> texts;
  void Num(const Name& n, double) { numbers.push_back(n.Text()); }
  void Str(const Name& n, const std::string&) { texts.push_back(n.Text()); }
};

const NameListEmit& Names() {
  // The emitter ignores values, so a default-constructed parser is enough to collect the names.
  static const NameListEmit names = [] {
    NameListEmit e;
    MsgParse p;
    VisitAll(p, e);
    return e;
  }();
  return names;
}

std::string Triple(double a, double b, double c) {
  return "(pol " + Exact(a) + " " + Exact(b) + " " + Exact(c) + ")";
}

// Parts lie 1 apart and coordinates 0.25 apart, so a wrong part or axis shows in the value. Base
// 110 gives head 110 110.25 110.5 and lfoot 114 114.25 114.5.
std::string PlayerBlock(const std::string& team, int id, double base, bool withHead) {
  std::string s = "(P (team " + team + ") (id " + std::to_string(id) + ")";
  if (withHead) s += " (head " + Triple(base, base + 0.25, base + 0.5) + ")";
  s += " (rlowerarm " + Triple(base + 1, base + 1.25, base + 1.5) + ")";
  s += " (llowerarm " + Triple(base + 2, base + 2.25, base + 2.5) + ")";
  s += " (rfoot " + Triple(base + 3, base + 3.25, base + 3.5) + ")";
  s += " (lfoot " + Triple(base + 4, base + 4.25, base + 4.5) + "))";
  return s;
}

// Collects the outermost bracketed items in [from, to), nested ones left whole inside them. "(a
// (b))x(c" yields just "(a (b))": the x lies at depth 0, and the last item never closes. A ")" at
// depth 0 is ignored, so depth cannot go negative.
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
  NamedEmit e;
  VisitAll(p, e);
  return e.out;
}

State Capture(const MsgParse& p) {
  StateEmit e;
  // This only saves reallocations; the list may grow past it.
  e.state.numbers.reserve(600);
  VisitAll(p, e);
  return e.state;
}

std::string NumberName(std::size_t i) { return i < Names().numbers.size() ? Names().numbers[i] : "?"; }
std::string TextName(std::size_t i) { return i < Names().texts.size() ? Names().texts[i] : "?"; }

// Unlike ==, this also treats a NaN as equal to another with the same bits, so an unchanged NaN is
// no difference.
bool SameNumber(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string DistinctMessage(const std::string& ownTeam, const std::string& oppTeam, int ownUnum) {
  static const char* const kFlags[] = {"F1L", "G1L", "G2L", "F2L", "F1R", "G1R", "G2R", "F2R"};
  std::string s = "(time (now 999.5))(GS (t 888.5) (pm PrevMode))";
  s += "(GYR (n prevgyro) (rt 111.5 -112.5 113.5))";
  s += "(See";
  // Flag i gets 50+i, 60+i, 70+i, so G1L (i = 1) reads 51 61 71. kFlags has eight names, which
  // FLAG_NUM must not exceed.
  for (int i = 0; i < FLAG_NUM; ++i) s += " (" + std::string(kFlags[i]) + " " + Triple(50 + i, 60 + i, 70 + i) + ")";
  s += " (B " + Triple(41.5, 42.5, 43.5) + ")";
  for (int id = 1; id <= PLAYER_NUM; ++id) {
    // A block spans base to base + 4.5, so steps of 10 keep players of one team apart. Own blocks
    // start at 110 and opposing ones at 310; they would first meet at own id 21.
    s += " " + PlayerBlock(ownTeam, id, 100 + 10 * id, id != ownUnum);
    s += " " + PlayerBlock(oppTeam, id, 300 + 10 * id, true);
  }
  s += ")";
  for (int i = 0; i < HJ_NUM; ++i) {
    // Each joint gets its own angle one degree-step above the last: laj2, at i = 4, is sent as
    // -166.5.
    s += "(HJ (n " + std::string(kJointKeys[i]) + ") (ax " + Exact(-170.5 + i) + "))";
  }
  s += "(FRP (n lf) (c 1.5 2.5 3.5) (f 4.5 5.5 6.5))(FRP (n rf) (c 7.5 8.5 9.5) (f 10.5 11.5 12.5))";
  return s;
}

std::vector<std::string> SplitItems(const std::string& msg) { return SplitAt(msg, 0, msg.size()); }

std::vector<std::string> SplitSeeItems(const std::string& seeItem) {
  // Without this check, size() - 1 would wrap round to a huge bound on an empty string.
  if (seeItem.size() < 2) return {};
  // Leaving out the outer brackets puts the inner items at depth 0: "(See (B (pol 1 2 3)))" yields
  // "(B (pol 1 2 3))".
  return SplitAt(seeItem, 1, seeItem.size() - 1);
}

}  // namespace parsertest
