// The parser against the straightforward reading of literal_reading.h, on
// every captured message and on thousands of damaged ones: every field,
// bit for bit, and the console output must agree.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "literal_reading.h"
#include "parser_state.h"
#include "perception/msgparse.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

using parsertest::CaptureCout;

const char* const kFixtures[] = {"before-init.txt",         "identity-unum7-left.txt",   "kickoff-left.txt",
                                 "no-vision.txt",           "vision-facing-plus-x.txt",  "vision-facing-minus-x.txt",
                                 "sees-opponent.txt",       "right-team-sees-opponent.txt", "playon.txt"};

// A parser that has read `previous` as robot ownUnum of `team`; parserUnum 0
// leaves the identity unknown so that it is read again.
struct Start {
  std::string team;
  int ownUnum;
  int parserUnum;
  std::string previous;
};

MsgParse Prepared(const Start& s) {
  wm.m_iUnum = s.ownUnum;
  MsgParse p;
  p.SetTeamName(s.team);
  CaptureCout quiet;
  p.Parse(s.previous);
  p.m_iUnum = s.parserUnum;
  return p;
}

// Both readings of msg from the same start; true when they agree.
bool SameReading(const Start& s, const MsgParse& start, const std::string& msg) {
  MsgParse fast = start;
  MsgParse reference = start;
  std::string fastOut, referenceOut;
  wm.m_iUnum = s.ownUnum;
  {
    CaptureCout out;
    fast.Parse(msg);
    fastOut = out.Text();
  }
  {
    CaptureCout out;
    literal::Read(reference, msg, s.ownUnum);
    referenceOut = out.Text();
  }
  const parsertest::State a = parsertest::Capture(fast);
  const parsertest::State b = parsertest::Capture(reference);
  for (std::size_t i = 0; i < a.numbers.size(); ++i) {
    if (!parsertest::SameNumber(a.numbers[i], b.numbers[i])) {
      ADD_FAILURE() << parsertest::NumberName(i) << ": parser " << a.numbers[i] << ", reference " << b.numbers[i]
                    << "\nmessage: " << msg;
      return false;
    }
  }
  for (std::size_t i = 0; i < a.texts.size(); ++i) {
    if (a.texts[i] != b.texts[i]) {
      ADD_FAILURE() << parsertest::TextName(i) << ": parser \"" << a.texts[i] << "\", reference \"" << b.texts[i]
                    << "\"\nmessage: " << msg;
      return false;
    }
  }
  EXPECT_EQ(fast.m_sMsg, msg);
  EXPECT_EQ(fastOut, referenceOut) << msg;
  return fastOut == referenceOut;
}

std::vector<Start> Starts() {
  const std::string alpha = parsertest::DistinctMessage("Alpha", "Beta", 1);
  const std::string beta = parsertest::DistinctMessage("Beta", "Alpha", 2);
  return {{"Alpha", 1, 1, alpha}, {"Alpha", 7, 0, alpha}, {"Beta", 2, 2, beta}, {"Alpha", 0, 0, beta}};
}

std::vector<std::string> Messages() {
  std::vector<std::string> out;
  for (const char* name : kFixtures) out.push_back(testsupport::ReadFixture(name));
  // All 22 players in view, the own robot's feet included.
  out.push_back(parsertest::DistinctMessage("Alpha", "Beta", 1));
  out.push_back(parsertest::DistinctMessage("Alpha", "Beta", 7));
  out.push_back(parsertest::DistinctMessage("Beta", "Alpha", 2));
  return out;
}

TEST(ParserAgainstReference, EveryCapturedMessage) {
  for (const char* name : kFixtures) ASSERT_FALSE(testsupport::ReadFixture(name).empty()) << name;
  for (const Start& s : Starts()) {
    const MsgParse start = Prepared(s);
    for (const std::string& m : Messages()) {
      if (!SameReading(s, start, m)) return;
    }
  }
}

// Texts that steer the readers astray when they land in the wrong place.
const char* const kFragments[] = {
    " (pol ", "P (team ", "P (team Alpha) (id 1)", "P (team Beta) (id 3) (head (pol 1 2 3))", "head (pol ",
    ")))", "))", "hj1", "rlj6", "laj2", "j", " (ax ", "ax", " 1e-05 ", " -", "-1", " -.5)", "(B (pol ",
    "(F1L (pol 1 2 3)", "FRP (n lf)", "FRP (n rf) (c 1 2 3) (f", " c ", " f ", "(unum 7)", "(unum 99999999999)",
    "(team right", "(team left", " (id ", "id 0", "id 12", "time (now ", "(GS ", "(t ", " pm ", "GYR (n ",
    " 12.5)", "..", "--", " 3.", " 0)", "rlowerarm (pol ", "lfoot (pol ", "rfoot (pol 1 2 3)", ")) (llowerarm (pol ",
};

// Places where the readers measure distances: a part of a player block, the
// end of one, the number after a key.
const char* const kJoints[] = {" (head", " (rlowerarm", " (llowerarm", " (rfoot", " (lfoot", ")))", " (ax", "(pm", " (c", " (f"};

// Pads before a random occurrence of a joint between items with 0 to 24
// blanks or letters, moving it across the readers' distance limits.
void Pad(std::string& m, std::mt19937& rng) {
  const std::string joint = kJoints[rng() % (sizeof kJoints / sizeof kJoints[0])];
  std::vector<std::size_t> at;
  for (std::size_t p = m.find(joint); p != std::string::npos; p = m.find(joint, p + 1)) at.push_back(p);
  if (at.empty()) return;
  m.insert(at[rng() % at.size()], std::string(rng() % 25, rng() % 2 ? ' ' : 'x'));
}

// Keys the readers search for, to end a message right after one.
const char* const kKeys[] = {")))", "(team left", "(team right", "P (team", "head (pol", "ax", "FRP (n rf)", "(unum",
                             "hj1", "rlj6", "(B (pol", "(G2R (pol", "time (now", "(GS", "(t ", "pm", "GYR (n", "id"};

void CutAfterKey(std::string& m, std::mt19937& rng) {
  const std::string key = kKeys[rng() % (sizeof kKeys / sizeof kKeys[0])];
  const std::size_t p = m.find(key, m.empty() ? 0 : rng() % m.size());
  if (p != std::string::npos) m.resize(p + key.size());
}

std::string Mutate(const std::string& base, std::mt19937& rng) {
  static const std::string alphabet = "() -.0123456789abcdefghijklmnopqrstuvwxyzPBFGLRT";
  std::string m = base;
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = m.empty() ? 0 : rng() % (m.size() + 1);
    const std::size_t span = 1 + rng() % 40;
    switch (rng() % 11) {
      case 0: if (at < m.size()) m.erase(at, span); break;
      case 1: if (!m.empty()) m.insert(at, m.substr(rng() % m.size(), span)); break;
      case 2: if (at < m.size()) m[at] = alphabet[rng() % alphabet.size()]; break;
      case 3: if (at < m.size()) m[at] = static_cast<char>(rng() % 256); break;
      case 4: m.resize(at); break;
      case 5:
      case 6: m.insert(at, kFragments[rng() % (sizeof kFragments / sizeof kFragments[0])]); break;
      case 7:
      case 8: Pad(m, rng); break;
      case 9: CutAfterKey(m, rng); break;
      default:
        // A digit or sign somewhere in a number changes.
        if (at < m.size() && (m[at] == '.' || m[at] == '-' || (m[at] >= '0' && m[at] <= '9'))) {
          m[at] = "0123456789.-"[rng() % 12];
        }
        break;
    }
  }
  return m;
}

TEST(ParserAgainstReference, ThousandsOfDamagedMessages) {
  std::mt19937 rng(20240917);
  const std::vector<Start> starts = Starts();
  const std::vector<std::string> messages = Messages();
  int compared = 0;
  for (std::size_t si = 0; si < starts.size(); ++si) {
    const MsgParse start = Prepared(starts[si]);
    for (const std::string& base : messages) {
      for (int round = 0; round < 100; ++round) {
        if (!SameReading(starts[si], start, Mutate(base, rng))) return;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 4 * 12 * 100);
}

}  // namespace
