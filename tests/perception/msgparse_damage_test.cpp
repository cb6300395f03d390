// Damaged messages: cut off anywhere, items in another order, random bytes.
// The parser must stay inside the message, always finish, and never take a
// value from an item the message does not hold whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "parser_state.h"
#include "perception/msgparse.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

using parsertest::Capture;
using parsertest::CaptureCout;
using parsertest::SameNumber;
using parsertest::Snapshot;
using parsertest::State;

// Cases picks "right-team-sees-opponent.txt" out by its name, so a renamed fixture must be changed
// in both places.
const char* const kFixtures[] = {"before-init.txt",          "identity-unum7-left.txt",  "kickoff-left.txt",
                                 "no-vision.txt",            "vision-facing-plus-x.txt", "vision-facing-minus-x.txt",
                                 "sees-opponent.txt",        "right-team-sees-opponent.txt", "playon.txt"};

// One message to damage, read by a robot of `team` with uniform number
// `ownUnum` after `previous`.
struct Case {
  // Supplies the old values, so a field left alone can be told from one that was read.
  std::string previous;
  std::string current;
  std::string team;
  int ownUnum;
};

// Sets the number in the global world model before parsing, as the parser takes the robot's own
// number from there. It stays set after the return, so the caller's next Parse runs for the same
// robot.
MsgParse ParserAfter(const Case& s) {
  wm.m_iUnum = s.ownUnum;
  MsgParse p;
  p.SetTeamName(s.team);
  p.Parse(s.previous);
  return p;
}

// Every field of got must hold either its value before the message or the
// value the whole message gives (or, for a seen flag, false: every message
// clears them; or, for the foot pressure, 0: a foot without a whole item
// has no contact).
void ExpectEachFieldOldOrWhole(const State& got, const State& before, const State& whole, const std::string& what) {
  // The loop pairs fields by position, so differing sizes would compare unrelated fields or run
  // past the end.
  ASSERT_EQ(got.numbers.size(), before.numbers.size());
  for (std::size_t i = 0; i < got.numbers.size(); ++i) {
    const double v = got.numbers[i];
    // A value that is neither old nor whole, such as 1.2 taken from a cut-off 1.25, falls through
    // to the failure.
    if (SameNumber(v, before.numbers[i]) || SameNumber(v, whole.numbers[i])) continue;
    const std::string name = parsertest::NumberName(i);
    // The size test keeps the subtraction from wrapping below zero for short names.
    if (v == 0 && name.size() > 8 && name.compare(name.size() - 8, 8, ".bCanSee") == 0) continue;
    // A foot whose pressure item is cut off reads as a foot without contact.
    if (v == 0 && name.compare(0, 4, "frp_") == 0) continue;
    ADD_FAILURE() << what << ": " << name << " = " << v << ", before " << before.numbers[i] << ", whole message "
                  << whole.numbers[i];
    return;
  }
  for (std::size_t i = 0; i < got.texts.size(); ++i) {
    if (got.texts[i] != before.texts[i] && got.texts[i] != whole.texts[i]) {
      ADD_FAILURE() << what << ": " << parsertest::TextName(i) << " = \"" << got.texts[i] << "\", before \""
                    << before.texts[i] << "\", whole message \"" << whole.texts[i] << '"';
      return;
    }
  }
}

std::vector<Case> Cases() {
  std::vector<Case> setups;
  const std::string distinct = parsertest::DistinctMessage("Alpha", "Beta", 1);
  for (const char* name : kFixtures) {
    const std::string text = testsupport::ReadFixture(name);
    // The robot is number 2 of Beta here, so the previous message is built with the names swapped
    // to match; the team name decides whether a player block fills a team-mate or an opponent.
    if (std::string(name) == "right-team-sees-opponent.txt") {
      setups.push_back({parsertest::DistinctMessage("Beta", "Alpha", 2), text, "Beta", 2});
    } else {
      setups.push_back({distinct, text, "Alpha", 1});
    }
  }
  // The far-off message as the current one: team-mates with heads, all
  // parts of every player, the robot's own feet.
  setups.push_back({testsupport::ReadFixture("sees-opponent.txt"), distinct, "Alpha", 1});
  return setups;
}

TEST(DamagedMessage, FixturesAreThere) {
  // An empty fixture would leave the cut-off test a single length to try, so it is reported here
  // by name.
  for (const char* name : kFixtures) EXPECT_FALSE(testsupport::ReadFixture(name).empty()) << name;
}

TEST(DamagedMessage, CutOffAnywhereTakesOnlyWholeItems) {
  CaptureCout quiet;
  for (const Case& s : Cases()) {
    const MsgParse start = ParserAfter(s);
    const State before = Capture(start);
    MsgParse reference = start;
    reference.Parse(s.current);
    const State whole = Capture(reference);
    // If the message changed no number, old and whole would be the same and the check below would
    // prove little.
    ASSERT_NE(before.numbers, whole.numbers);
    // Length 0 is the empty message and the last length is the whole one, so both ends are tried.
    for (std::size_t len = 0; len <= s.current.size(); ++len) {
      // Starts from the same state for each length; otherwise a value taken in one round would
      // carry over into the next and blur what this cut gave.
      MsgParse p = start;
      p.Parse(s.current.substr(0, len));
      ExpectEachFieldOldOrWhole(Capture(p), before, whole,
                                s.current.substr(0, 40) + "... cut to " + std::to_string(len));
      // A failed check ends the helper alone, so the loops are left here to avoid a report for
      // each further length.
      if (HasFailure()) return;
    }
  }
}

TEST(DamagedMessage, ItemOrderDoesNotMatter) {
  CaptureCout quiet;
  // A fixed seed gives the same sequence of numbers in each run, so a failing order can be met
  // again.
  std::mt19937 rng(20240611);
  for (const Case& s : Cases()) {
    MsgParse reference = ParserAfter(s);
    reference.Parse(s.current);
    const auto whole = Snapshot(reference);

    std::vector<std::string> items = parsertest::SplitItems(s.current);
    for (int round = 0; round < 30; ++round) {
      std::shuffle(items.begin(), items.end(), rng);
      std::string shuffled;
      for (const std::string& item : items) {
        if (item.compare(0, 4, "(See") == 0) {
          // items keeps the order of the last round and is shuffled further, while the entries of
          // See are split anew from their item.
          std::vector<std::string> inner = parsertest::SplitSeeItems(item);
          std::shuffle(inner.begin(), inner.end(), rng);
          shuffled += "(See";
          for (const std::string& i : inner) shuffled += " " + i;
          shuffled += ")";
        } else {
          shuffled += item;
        }
      }
      // Guards the splitting and rejoining: a lost or doubled character would make the message
      // differ by more than its order.
      ASSERT_EQ(shuffled.size(), s.current.size());
      // The previous message is parsed again, so the shuffled one meets the same old values as the
      // reference did.
      MsgParse p = ParserAfter(s);
      p.Parse(shuffled);
      EXPECT_EQ(Snapshot(p), whole) << shuffled;
      if (HasFailure()) return;
    }
  }
}

// What must hold after any message, however damaged.
void ExpectSane(const MsgParse& p, const std::string& team, const std::string& what) {
  // The joint names serve as search keys for later messages, so a message must not alter the
  // table.
  for (int i = 0; i < HJ_NUM; ++i) {
    ASSERT_EQ(p.m_HJ[i].ID, i) << what;
    ASSERT_EQ(p.m_HJ[i].sPerceptorName, parsertest::kJointKeys[i]) << what;
  }
  ASSERT_EQ(p.m_sTeamName, team) << what;
  // Whatever is marked seen was seen in this message.
  for (const auto& f : p.m_PolFlagPos) {
    // Compares with the time the parser now holds, so a message without a time still passes when
    // its items carry the earlier one.
    ASSERT_TRUE(!f.bCanSee || f.dTime == p.m_dServerTime) << what;
  }
  ASSERT_TRUE(!p.m_PolBallPos.bCanSee || p.m_PolBallPos.dTime == p.m_dServerTime) << what;
  for (int i = 0; i < PLAYER_NUM; ++i) {
    ASSERT_TRUE(!p.m_TeamMate[i].bCanSee || p.m_TeamMate[i].dTime == p.m_dServerTime) << what;
    ASSERT_TRUE(!p.m_Opponent[i].bCanSee || p.m_Opponent[i].dTime == p.m_dServerTime) << what;
  }
}

TEST(DamagedMessage, AwkwardEndingsAndBlocks) {
  const char* messages[] = {
      "(", ")", " ", "-", " -", " 1", " 1)", "P (team", "(P (team", "(P (team ", "(P (team Beta", "(P (team Beta)",
      "(P (team Beta) (id", "(P (team Beta) (id ", "(P (team Beta) (id 2", "(P (team Beta) (id 2)",
      "(P (team Beta) (id 2) (head (pol", "(P (team Beta) (id 2) (head (pol 1 2 3)", "(P (team Beta) (id 2) (head (pol 1 2 3)) (rlowerarm (pol",
      "(P (team Alpha) (id 1)", "(P (team Alpha) (id 1) (rfoot (pol 1 2", "(P (team Alpha) (id 1) (rfoot (pol 1 2 3)))",
      "(P (team Alpha) (id 1) (rfoot (pol)))", "(P (team) (id 2) (head (pol 1 2 3)))", "(P (team  (id 2) (head (pol 1 2 3)))",
      "P (teamP (teamP (team", "(P (team Beta) (id 2)(P (team Beta) (id 3)(P (team Beta) (id 4)",
      "(See (P (team Beta) (id 1e-05 3) (head (pol 1 2 3))))", "(time (now", "(time (now ", "(GS", "(GS (t", "(GS (t ",
      "(GS (t 1 pm", "(GS (t 1) (pm", "(GS (t 1) (pm ", "(GYR (n", "(GYR (n torso", "(GYR (n torso) (rt 1 2",
      "(HJ (n hj1", "(HJ (n hj1) (ax", "(HJ (n hj1) (ax ", "hj1", "(FRP (n lf)", "(FRP (n lf) (c", "(FRP (n lf) (c 1 2 3) (f",
      "(FRP (n lf) (c 1 2 3) (f 4 5", "(unum", "(unum ", "(unum -", "(team left", "(B (pol", "(B (pol 1 2 3",
      "(F1L (pol -", "(hear 1.0 self", "(hear", "P (team Alpha) (id 1) )))",
  };
  CaptureCout quiet;
  for (const char* m : messages) {
    // With 1, the blocks "(team Alpha) (id 1)" are the robot's own and take the path that reads
    // its feet; with 0 and 2 they belong to an ordinary team-mate.
    for (int ownUnum : {0, 1, 2}) {
      wm.m_iUnum = ownUnum;
      MsgParse p;
      p.SetTeamName("Alpha");
      p.Parse(m);
      // A failing assertion leaves ExpectSane but not this loop, so the remaining messages are
      // still tried.
      ExpectSane(p, "Alpha", m);
    }
  }
}

// Checks general soundness rather than exact values, since an edited number can be a valid
// different one. Between 1 and 8 edits build on one another within a message.
TEST(DamagedMessage, RandomDamageIsSurvived) {
  const std::string alphabet = "() -.0123456789abcdefghijklmnopqrstuvwxyzPBFGLRT";
  std::mt19937 rng(7);
  CaptureCout quiet;
  for (const Case& s : Cases()) {
    for (int round = 0; round < 300; ++round) {
      std::string m = s.current;
      const int edits = 1 + static_cast<int>(rng() % 8);
      // Erasing from the start or cutting at 0 can empty the message, and the remainder by
      // m.size() below would then divide by zero.
      for (int e = 0; e < edits && !m.empty(); ++e) {
        const std::size_t at = rng() % m.size();
        // 1 to 30 characters, clamped to what is left: with 5 remaining, a drawn 12 becomes 5.
        const std::size_t span = std::min<std::size_t>(1 + rng() % 30, m.size() - at);
        switch (rng() % 5) {
          case 0: m.erase(at, span); break;                                // lose bytes
          // substr shortens a span that runs past the end, so the copied piece may be smaller than
          // span.
          case 1: m.insert(at, m.substr(rng() % m.size(), span)); break;  // repeat some
          case 2: m[at] = alphabet[rng() % alphabet.size()]; break;        // change one
          // Takes in the zero byte and values above 127, which the alphabet lacks.
          case 3: m[at] = static_cast<char>(rng() % 256); break;           // any byte
          default: m.resize(at); break;                                    // cut off
        }
      }
      MsgParse p = ParserAfter(s);
      p.Parse(m);
      ExpectSane(p, s.team, m);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
