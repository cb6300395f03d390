// Whole teams against the practice server: the formation beams before the
// kick-off and after goals, as the server recorded them, and where each
// player then believes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "support/team_match.h"

using namespace testsupport;

namespace {

const std::vector<int> kEleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// A beam target in the team's own frame; angle is the facing.
struct Spot {
  double x, y, angle = 0;
};

bool operator==(const Spot& a, const Spot& b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.angle - b.angle) < 1e-6;
}

std::ostream& operator<<(std::ostream& os, const Spot& s) {
  return os << "(" << s.x << ", " << s.y << ", facing " << s.angle << ")";
}

// Beam places, in order, that each uniform goes through in the first
// BeforeKickOff of a run: the goalie and the defenders one place, the free
// men two stages (the second by the side the team plays on).
std::vector<Spot> KickOffPlaces(const std::string& side, int unum) {
  static const std::map<int, Spot> one = {{1, {-10.4, 0}}, {2, {-10.2, 1}},  {3, {-10.2, -1}},
                                          {4, {-8.4, 2}},  {5, {-8.5, -2}}, {6, {-4.4, -3.3}}};
  static const std::map<int, Spot> first = {{7, {-1, 0}}, {8, {-2, 2}}, {9, {-2, -2}}, {10, {-3, 1}}, {11, {-4, -1}}};
  static const std::map<int, Spot> left = {
      {7, {-1, -2}}, {8, {-0.21, 0.055}}, {9, {-5, 3}}, {10, {-6.8, 3}}, {11, {-6.8, -3}}};
  static const std::map<int, Spot> right = {
      {7, {-1, 2}}, {8, {-2.5, 0}}, {9, {-1.5, -2}}, {10, {-3, 0.5}}, {11, {-4, -0.5}}};
  if (unum <= 6) return {one.at(unum)};
  return {first.at(unum), (side == "left" ? left : right).at(unum)};
}

// Beam places after a goal, for the team that scored (`us`) or conceded.
std::vector<Spot> AfterGoalPlaces(bool us, int unum) {
  static const std::map<int, Spot> usOne = {
      {1, {-10, 0}}, {2, {-10, 1}}, {3, {-10, -1.2}}, {4, {-4.5, 3}}, {5, {-4.5, 0.2}}, {6, {-5, -3}}};
  static const std::map<int, Spot> oppOne = {
      {1, {-10, 0}}, {2, {-8, 2}}, {3, {-8, -2}}, {4, {-3, 3}}, {5, {-3.5, 0.1}}, {6, {-3, -3}}};
  static const std::map<int, std::vector<Spot>> usTwo = {{7, {{-2, 0}, {-2, 1}}},
                                                         {8, {{-3, -2}, {-2.5, 0}}},
                                                         {9, {{-4, 2}, {-2.2, -1.1}}},
                                                         {10, {{-5, -1.5}, {-2.5, 1}}},
                                                         {11, {{-6, 3}, {-3, -1}}}};
  static const std::map<int, std::vector<Spot>> oppTwo = {{7, {{-2, -2}, {-1, -2}}},
                                                          {8, {{-2, 2}, {-0.21, 0.055}}},
                                                          {9, {{-4, -3}, {-4, 1.5}}},
                                                          {10, {{-5, 1.5}, {-5, -2.5}}},
                                                          {11, {{-5, -4}, {-6, 2.5}}}};
  if (unum <= 6) return {(us ? usOne : oppOne).at(unum)};
  return (us ? usTwo : oppTwo).at(unum);
}

double Num(const RecordLine& line, const char* key) { return std::atof(line.at(key).c_str()); }

// The record's global pose turned into the team's own frame.
Spot OwnSpot(const RecordLine& beam) {
  Spot s{Num(beam, "x"), Num(beam, "y"), Num(beam, "angle")};
  if (beam.at("side") == "right") {
    s = {-s.x, -s.y, s.angle + 180};
    if (s.angle > 180) s.angle -= 360;
  }
  return s;
}

struct BeamRun {
  std::vector<Spot> places;  // distinct places in order
  std::vector<int> repeats;  // beams sent to each
  long firstCycle = -1;
};

BeamRun BeamsOf(const std::vector<RecordLine>& record, const std::string& side, int unum, long from, long to) {
  BeamRun run;
  for (const auto& b : LinesOf(record, "beam", side, unum)) {
    const long cycle = std::atol(b.at("cycle").c_str());
    if (cycle < from || cycle >= to) continue;
    if (run.firstCycle < 0) run.firstCycle = cycle;
    const Spot s = OwnSpot(b);
    if (run.places.empty() || !(run.places.back() == s)) {
      run.places.push_back(s);
      run.repeats.push_back(0);
    }
    ++run.repeats.back();
  }
  return run;
}

// Cycle at which the play mode `mode` began (its n-th occurrence), or -1.
long ModeStart(const std::vector<RecordLine>& record, const std::string& mode, int n = 1) {
  for (const auto& line : EventsOf(record, "playmode"))
    if (line.at("mode") == mode && --n == 0) return std::atol(line.at("cycle").c_str());
  return -1;
}

long NextModeStart(const std::vector<RecordLine>& record, long after) {
  for (const auto& line : EventsOf(record, "playmode")) {
    const long c = std::atol(line.at("cycle").c_str());
    if (c > after) return c;
  }
  return 1L << 40;
}

// How many of the player's messages sent before `cycle` (after its init:
// the record names the player from then on) drive a leg joint: the stand
// motion that comes before a beam.
int LegMessagesBefore(const std::vector<RecordLine>& record, const std::string& side, int unum, long cycle) {
  int n = 0;
  for (const auto& r : LinesOf(record, "recv", side, unum)) {
    const std::string& msg = r.at("msg");
    if (std::atol(r.at("cycle").c_str()) >= cycle) break;
    for (const char* joint : {"(lle3 ", "(rle3 ", "(lle4 ", "(rle4 "}) {
      const std::size_t at = msg.find(joint);
      if (at != std::string::npos && std::atof(msg.c_str() + at + 6) != 0) {
        ++n;
        break;
      }
    }
  }
  return n;
}

// The last own position the player printed from what it saw lies within
// 0.05 m of the spot.
void ExpectPrintedNear(TeamMatch& match, const std::string& side, int unum, const Spot& spot) {
  double x = NAN, y = NAN;
  const std::string log = match.Log(side, unum);
  ASSERT_TRUE(LastPrintedSelf(log, x, y, "see")) << side << " " << unum;
  EXPECT_LT(std::hypot(x - spot.x, y - spot.y), 0.05)
      << side << " " << unum << " printed (" << x << ", " << y << ") beamed to " << spot;
}

}  // namespace

TEST(TeamBeams, BeforeKickOffEveryPlayerStandsThenBeamsIntoFormation) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff:2"}, "Alpha", "Beta", kEleven, kEleven})) << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(40, status)) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(10));
  const auto record = match.Record();
  EXPECT_TRUE(EventsOf(record, "beam_refused").empty()) << match.Server().Log();
  for (const char* side : {"left", "right"}) {
    for (int unum : kEleven) {
      SCOPED_TRACE(std::string(side) + " " + std::to_string(unum));
      const BeamRun run = BeamsOf(record, side, unum, 0, 1L << 40);
      const auto expected = KickOffPlaces(side, unum);
      ASSERT_EQ(run.places, expected);
      for (int r : run.repeats) EXPECT_EQ(r, 5);
      // The stand motion comes first: a dozen cycles of leg commands.
      EXPECT_GE(LegMessagesBefore(record, side, unum, run.firstCycle), 10);
      ExpectPrintedNear(match, side, unum, expected.back());
    }
  }
}

TEST(TeamBeams, AfterAGoalForEachSidePlayersBeamToTheirAfterGoalPlaces) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff:1.2,KickOff_Left:0.1,PlayOn:0.2,Goal_Left:1.2,"
                            "KickOff_Right:0.1,PlayOn:0.2,Goal_Right:1.2"},
                           "Alpha",
                           "Beta",
                           kEleven,
                           kEleven}))
      << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(40, status)) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(10));
  const auto record = match.Record();
  const long leftScored = ModeStart(record, "Goal_Left");
  const long rightScored = ModeStart(record, "Goal_Right");
  ASSERT_GT(leftScored, 0);
  ASSERT_GT(rightScored, leftScored);
  // Beams outside the allowed play modes would have been refused.
  EXPECT_TRUE(EventsOf(record, "beam_refused").empty()) << match.Server().Log();
  for (const char* side : {"left", "right"}) {
    const bool left = std::string(side) == "left";
    // Every place each player is beamed to after each goal.
    std::map<int, std::vector<Spot>> placesAfter[2];
    for (int unum : kEleven) {
      SCOPED_TRACE(std::string(side) + " " + std::to_string(unum));
      const BeamRun first = BeamsOf(record, side, unum, leftScored, NextModeStart(record, leftScored));
      placesAfter[0][unum] = first.places;
      placesAfter[1][unum] = BeamsOf(record, side, unum, rightScored, NextModeStart(record, rightScored)).places;
      EXPECT_EQ(first.places, AfterGoalPlaces(left, unum));
      const BeamRun second = BeamsOf(record, side, unum, rightScored, NextModeStart(record, rightScored));
      const auto expected = AfterGoalPlaces(!left, unum);
      ASSERT_EQ(second.places, expected);
      for (int r : second.repeats) EXPECT_EQ(r, 5);
      ExpectPrintedNear(match, side, unum, expected.back());
    }
    // Two robots beamed onto one place knock each other over on the real
    // field: no place of one player comes within 0.5 m of another's.
    for (const auto& goal : placesAfter) {
      for (const auto& [a, aPlaces] : goal) {
        for (const auto& [b, bPlaces] : goal) {
          if (b <= a) continue;
          for (const Spot& p : aPlaces) {
            for (const Spot& q : bPlaces) {
              EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), 0.5 - 1e-6)
                  << side << " " << a << " at " << p << " and " << b << " at " << q;
            }
          }
        }
      }
    }
  }
}
