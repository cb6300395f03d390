/*
 * Tests a simulated match as a player's connection meets it: text messages go in through a
 * WorldHarness, and the checks read the perceptor text, log and record that come out, with
 * FindConn giving a robot's pose, side and number. MessageThenStep builds the message before it
 * steps, so its text shows the world before that step. Many expected values therefore rest on
 * counting steps of 0.02 s, and on vision coming in cycles 0, 3 and 6. The helpers at the top cut
 * joint angles, heard texts and record lines out of the output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>

#include "practice/perceptor.h"
#include "support/record_reader.h"
#include "world_harness.h"

using namespace practice;

namespace {

// A text that fails to parse is reported but a scenario still comes back, because the ASSERT
// macros can't be used in a function that returns a value.
Scenario WithTimeline(const std::string& text) {
  Scenario s;
  std::string error;
  EXPECT_TRUE(s.timeline.Parse(text, error)) << error;
  return s;
}

// Returns degrees, or NaN when the joint is missing, which makes EXPECT_NEAR and EXPECT_GT fail.
// The matched text is 13 characters plus the key; skipping 12 lands on the blank before the
// number, which stod passes over.
double JointAngleIn(const std::string& message, const std::string& key) {
  const std::size_t at = message.find("(HJ (n " + key + ") (ax ");
  return at == std::string::npos ? NAN : std::stod(message.substr(at + key.size() + 12));
}

// Keeps the hear items whole and in message order, so a test can compare order, direction and text
// at once.
std::vector<std::string> HearsIn(const std::string& message) {
  std::vector<std::string> out;
  static const std::regex hear(R"(\(hear [^)]*\))");
  for (auto it = std::sregex_iterator(message.begin(), message.end(), hear); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// Parses the whole record from its start on each call, so a test can call it again after more
// messages and compare counts.
std::vector<testsupport::RecordLine> Records(const WorldHarness& h) {
  std::vector<testsupport::RecordLine> lines;
  std::istringstream in(h.recordText.str());
  std::string text;
  testsupport::RecordLine line;
  while (std::getline(in, text)) {
    EXPECT_TRUE(testsupport::ParseRecordLine(text, line)) << text;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(World, SidesAndNumbersAreAssignedInOrderOfArrival) {
  WorldHarness h;
  struct Step {
    const char* team;
    int unum;
    Side side;     // None: refused
    int assigned;
  } steps[] = {
      {"Alpha", 7, Side::Left, 7},  {"Beta", 0, Side::Right, 1}, {"Alpha", 0, Side::Left, 1},
      {"Alpha", 0, Side::Left, 2},  {"Alpha", 7, Side::None, 0},  // taken
      {"Gamma", 3, Side::None, 0},                                  // a third team
      {"Beta", 12, Side::None, 0},  {"Beta", -1, Side::None, 0},   // out of range
      {"Beta", 11, Side::Right, 11}, {"Beta", 0, Side::Right, 2},
  };
  // The steps share one world, so each result rests on the ones before: Beta's last request gets 2
  // because its first robot took 1, and the refused requests in between used up no number.
  for (const auto& s : steps) {
    // Counting before and after ties the new refused event to this very join.
    const int refusalsBefore = static_cast<int>(testsupport::EventsOf(Records(h), "refused").size());
    const int conn = h.Join(s.team, s.unum);
    const auto refused = testsupport::EventsOf(Records(h), "refused");
    if (s.side == Side::None) {
      EXPECT_EQ(conn, -1) << s.team << " " << s.unum;
      EXPECT_EQ(static_cast<int>(refused.size()), refusalsBefore + 1) << s.team << " " << s.unum;
      continue;
    }
    ASSERT_NE(conn, -1) << s.team << " " << s.unum;
    const Robot* r = h.world.FindConn(conn);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->side, s.side) << s.team << " " << s.unum;
    EXPECT_EQ(r->unum, s.assigned) << s.team << " " << s.unum;
  }
  EXPECT_NE(h.log.str().find("refused: a third team Gamma"), std::string::npos) << h.log.str();
  EXPECT_NE(h.log.str().find("refused: uniform number 7 of Alpha is taken"), std::string::npos);
  EXPECT_NE(h.log.str().find("refused: uniform number 12 out of range"), std::string::npos);
}

TEST(World, AFreedNumberIsGivenAgainAndAFullTeamRefuses) {
  WorldHarness h;
  std::vector<int> conns;
  // A unum of 0 asks for the lowest free number, so conns[i] holds number i + 1 and the eleventh
  // join fills the team.
  for (int i = 0; i < 11; ++i) conns.push_back(h.Join("Alpha", 0));
  EXPECT_EQ(h.Join("Alpha", 0), -1);
  EXPECT_NE(h.log.str().find("team Alpha is full"), std::string::npos);
  h.world.Disconnect(conns[4], "test");  // number 5 leaves
  const int again = h.Join("Alpha", 0);
  ASSERT_NE(again, -1);
  EXPECT_EQ(h.world.FindConn(again)->unum, 5);
}

TEST(World, TheHandshakeMustStartWithTheScene) {
  struct Case {
    const char* first;
    bool close;
  } cases[] = {
      {"(init (unum 1)(teamname Alpha))", true},
      {"(he1 1)", true},
      {"", true},
      {"(scene rsg/agent/soccerbot.rsg)", true},
      {"(scene rsg/agent/nao/nao.rsg)", false},
      {"(scene rsg/agent/nao/nao_hetero.rsg 2)", false},
  };
  for (const auto& c : cases) {
    // Each case needs a new world, since a refused first message ends the connection.
    WorldHarness h;
    h.world.Connect(1);
    EXPECT_EQ(h.world.Receive(1, c.first).close, c.close) << c.first;
    EXPECT_EQ(h.world.Active(1), !c.close) << c.first;
  }
  WorldHarness h;
  const int conn = h.Open();
  // The scene was accepted here, so the close comes from the init itself, whose unum is not a
  // number.
  EXPECT_TRUE(h.world.Receive(conn, "(init (unum x)(teamname Alpha))").close);
  EXPECT_NE(h.log.str().find("refused: malformed init"), std::string::npos);
}

TEST(World, BeforeInitTheRobotIsNotOnTheField) {
  WorldHarness h;
  const int conn = h.Open();
  const std::string first = h.MessageThenStep(conn);
  // Cycle 0 is a vision cycle for a robot on the field, so See is absent here because of the
  // missing init and not because the camera is resting.
  EXPECT_EQ(first.find("(See"), std::string::npos);
  EXPECT_EQ(first.find("FRP"), std::string::npos);
  EXPECT_EQ(first.find("unum"), std::string::npos);
  h.world.Receive(conn, "(init (unum 7)(teamname Alpha))");
  EXPECT_NE(h.MessageThenStep(conn).find("(GS (unum 7) (team left) (t "), std::string::npos);
  const std::string later = h.MessageThenStep(conn);
  // The number and side come only in the first message after the init.
  EXPECT_EQ(later.find("unum"), std::string::npos);
  EXPECT_NE(later.find("(FRP (n lf) (c 0.00 -0.01 -0.02) (f 0.00 0.00 22.59))"), std::string::npos);
  EXPECT_NE(later.find("(GYR (n torso) (rt 0.00 0.00 0.00))"), std::string::npos);
}

TEST(World, VisionEveryThirdCycle) {
  WorldHarness h;
  const int conn = h.Join("Alpha", 1);
  std::string pattern;
  for (int i = 0; i < 9; ++i) pattern += h.MessageThenStep(conn).find("(See") != std::string::npos ? "V" : ".";
  EXPECT_EQ(pattern, "V..V..V..");
  // Nine messages make nine steps; joining does not advance the cycle.
  EXPECT_EQ(h.world.Cycle(), 9);
}

TEST(World, ARobotMovedWithinACycleIsSeenWhereItNowStands) {
  // The same beam of robot 2 before and after robot 1 got a message of the
  // same (vision) cycle: robot 1 sees the same thing both times.
  auto seenAfterBeam = [](bool messageBeforeBeam) {
    WorldHarness h;
    const int a = h.Join("Alpha", 1), b = h.Join("Alpha", 2);
    if (messageBeforeBeam) h.world.PerceptorFor(a);
    h.world.Receive(b, "(beam -0.5 1 0)");
    // The extra message keeps the count equal: the returned one is robot 1's second in both runs,
    // so whatever only a first message carries can't make them differ.
    if (!messageBeforeBeam) h.world.PerceptorFor(a);
    return h.world.PerceptorFor(a);
  };
  const std::string after = seenAfterBeam(true);
  EXPECT_NE(after.find("(P (team Alpha) (id 2) (head (pol "), std::string::npos) << after;
  EXPECT_EQ(after, seenAfterBeam(false));
}

TEST(World, BeamsAreTakenOnlyInTheirPlayModes) {
  struct Case {
    const char* mode;
    bool taken;
  } cases[] = {{"BeforeKickOff", true}, {"Goal_Left", true},       {"Goal_Right", true},
               {"PlayOn", false},       {"KickOff_Left", false},   {"KickIn_Right", false},
               {"corner_kick_left", false}, {"goal_kick_right", false}, {"GameOver", false}};
  for (const auto& c : cases) {
    // A single mode without a duration holds from the start for good, so the beam meets exactly
    // this mode.
    WorldHarness h(WithTimeline(c.mode));
    const int conn = h.Join("Alpha", 1);
    const Pose before = h.world.FindConn(conn)->pose;
    h.world.Receive(conn, "(beam -4 1.5 30)");
    const Pose after = h.world.FindConn(conn)->pose;
    if (c.taken) {
      EXPECT_DOUBLE_EQ(after.x, -4) << c.mode;
      EXPECT_DOUBLE_EQ(after.y, 1.5) << c.mode;
      EXPECT_DOUBLE_EQ(after.angle, 30) << c.mode;
    } else {
      EXPECT_DOUBLE_EQ(after.x, before.x) << c.mode;
      EXPECT_DOUBLE_EQ(after.y, before.y) << c.mode;
    }
    EXPECT_EQ(testsupport::EventsOf(Records(h), c.taken ? "beam" : "beam_refused").size(), 1u) << c.mode;
  }
}

TEST(World, TheRightTeamBeamsAndIsPlacedInItsOwnFrame) {
  Scenario s;
  s.placements.push_back({Side::Right, 2, {-5, 1, 0}});
  WorldHarness h(s);
  // Sides go by arrival, so Alpha must join first for Beta to get the right side and match the
  // placement.
  h.Join("Alpha", 1);
  const int right = h.Join("Beta", 2);
  const Pose placed = h.world.FindConn(right)->pose;
  EXPECT_DOUBLE_EQ(placed.x, 5);
  EXPECT_DOUBLE_EQ(placed.y, -1);
  EXPECT_DOUBLE_EQ(placed.angle, 180);
  // The half turn about the centre gives (3, -2), and 30 + 180 = 210 wraps to -150.
  h.world.Receive(right, "(beam -3 2 30)");
  const Pose beamed = h.world.FindConn(right)->pose;
  EXPECT_DOUBLE_EQ(beamed.x, 3);
  EXPECT_DOUBLE_EQ(beamed.y, -2);
  EXPECT_DOUBLE_EQ(beamed.angle, -150);
  // Seen from its own frame it looks at the left team's goal, which it sees
  // as G1L/G2L on the +x side of its view.
  h.world.Receive(right, "(beam -3 0 0)");
  const std::string m = h.MessageThenStep(right);
  EXPECT_NE(m.find("(G1L (pol "), std::string::npos) << m;
  EXPECT_EQ(m.find("(G1R "), std::string::npos) << m;
}

TEST(World, JointAnglesFollowTheCommandsInTheMessages) {
  WorldHarness h;
  const int conn = h.Join("Alpha", 1);
  // The numbers are joint speeds in radians per second, and a speed stays in force until a new
  // command for the same joint replaces it.
  h.world.Receive(conn, "(he1 2)(lle3 -1.5)");
  h.MessageThenStep(conn);
  h.MessageThenStep(conn);
  h.world.Receive(conn, "(he1 0)");
  h.MessageThenStep(conn);
  const std::string m = h.MessageThenStep(conn);
  const double perCycle = 0.02 * 180 / M_PI;
  // Three steps lie before this message. The head turned in two of them, 2 * 0.02 * 2 = 0.08 rad
  // or 4.58 degrees; the knee command was never replaced and ran for all three, giving -5.16. The
  // tolerance covers rounding to two decimals.
  EXPECT_NEAR(JointAngleIn(m, "hj1"), 2 * 2 * perCycle, 0.006);
  EXPECT_NEAR(JointAngleIn(m, "llj3"), -1.5 * 3 * perCycle, 0.006);  // still turning
  EXPECT_NEAR(JointAngleIn(m, "rlj3"), 0, 1e-9);
}

TEST(World, TheHeadTurnsWhatTheCameraSees) {
  Scenario s;
  s.placements.push_back({Side::Left, 1, {-3, 2, 0}});
  WorldHarness h(s);
  const int conn = h.Join("Alpha", 1);
  // Reads the second number of the pol triple, after the distance. The name plus 7 characters of
  // fixed text leads to the first digit.
  auto horizontalOf = [](const std::string& m, const std::string& name) {
    const std::size_t at = m.find("(" + name + " (pol ");
    EXPECT_NE(at, std::string::npos) << name;
    std::istringstream in(m.substr(at + name.size() + 7));
    double d, hor;
    in >> d >> hor;
    return hor;
  };
  const double straight = horizontalOf(h.MessageThenStep(conn), "G1R");
  h.world.Receive(conn, "(he1 1)");
  // The first message was cycle 0, so these two cover cycles 1 and 2, where a sighting can't be
  // expected. The head turns about 2 * 0.02 rad = 2.29 degrees meanwhile.
  for (int i = 0; i < 2; ++i) h.MessageThenStep(conn);
  h.world.Receive(conn, "(he1 0)");
  const std::string m = h.MessageThenStep(conn);  // cycle 3: the camera looks again
  EXPECT_GT(JointAngleIn(m, "hj1"), 2);
  // Turning the head left moves a fixed point to the right in the view, so its angle drops by
  // exactly the head's turn.
  EXPECT_NEAR(horizontalOf(m, "G1R"), straight - JointAngleIn(m, "hj1"), 0.011);
}

TEST(World, SayIsHeardByEveryoneInTheNextCycleOnly) {
  Scenario s;
  s.placements.push_back({Side::Left, 1, {0, 0, 0}});
  s.placements.push_back({Side::Right, 1, {0, -2, 180}});  // global (0, 2) facing +x
  WorldHarness h(s);
  const int a = h.Join("Alpha", 1);
  const int b = h.Join("Beta", 1);
  h.world.Receive(a, "(he1 0)(say hello)");
  h.world.Receive(b, "(say hi!)");
  // No step has run since the says, so even the speaker hears nothing yet.
  EXPECT_TRUE(HearsIn(h.world.PerceptorFor(a)).empty());
  h.world.Step();
  // Beta stands at global (0, 2), to the left of Alpha at the origin, hence 90; Beta faces the
  // same way and has Alpha on its right, hence -90. A speaker hears its own text as self.
  EXPECT_EQ(HearsIn(h.world.PerceptorFor(a)),
            (std::vector<std::string>{"(hear 0.00 self hello)", "(hear 0.00 90.00 hi!)"}));
  EXPECT_EQ(HearsIn(h.world.PerceptorFor(b)),
            (std::vector<std::string>{"(hear 0.00 -90.00 hello)", "(hear 0.00 self hi!)"}));
  h.world.Step();
  EXPECT_TRUE(HearsIn(h.world.PerceptorFor(a)).empty());
}

TEST(World, TheHearingOptionNamesTheSpeakersTeam) {
  Scenario s;
  s.hearTeam = true;
  WorldHarness h(s);
  const int a = h.Join("Alpha", 1);
  h.world.Receive(a, "(say x)");
  h.world.Step();
  // The team name goes in front of the other fields, which keep their order.
  EXPECT_EQ(HearsIn(h.world.PerceptorFor(a)), std::vector<std::string>{"(hear Alpha 0.00 self x)"});
}

TEST(World, RuleBreakingSaysAreLoggedAndNotHeard) {
  // In turn: 21 characters, a blank, parentheses inside the text, a control byte, and no text at
  // all.
  for (const std::string& say : std::vector<std::string>{"(say 123456789012345678901)", "(say two words)",
                                                        "(say a(b))", "(say a\x01)", "(say )"}) {
    WorldHarness h;
    const int a = h.Join("Alpha", 1);
    h.world.Receive(a, say);
    h.world.Step();
    EXPECT_TRUE(HearsIn(h.world.PerceptorFor(a)).empty()) << say;
    EXPECT_NE(h.log.str().find("player left 1 (Alpha): "), std::string::npos) << say;
  }
  // A new world, so that the record holds just this one refusal.
  WorldHarness h;
  const int a = h.Join("Alpha", 1);
  h.world.Receive(a, "(say two words)");
  const auto refused = testsupport::EventsOf(Records(h), "say_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].at("why"), "contains a blank");
  EXPECT_EQ(refused[0].at("text"), "two words");
}

TEST(World, PlayModesFollowTheTimelineOnceThePlayersAreIn) {
  // Each step is 0.02 s, so the modes last 3 cycles, 2 cycles and then without end.
  Scenario s = WithTimeline("BeforeKickOff:0.06,KickOff_Left:0.04,PlayOn");
  s.players = 2;
  WorldHarness h(s);
  const int a = h.Join("Alpha", 1);
  h.MessageThenStep(a);
  h.MessageThenStep(a);  // the clock waits for the second player
  h.Join("Beta", 1);
  std::vector<std::string> modes;
  std::vector<double> gameTimes;
  for (int i = 0; i < 8; ++i) {
    const std::string m = h.MessageThenStep(a);
    modes.push_back(m.substr(m.find("(pm ") + 4, m.find("))", m.find("(pm ")) - m.find("(pm ") - 4));
    gameTimes.push_back(std::stod(m.substr(m.find("(t ") + 3)));
  }
  // The scenario clock starts with the step after Beta joined, so message i is at (i - 1) * 0.02
  // s. Message 4 is at 0.06 s and the first in KickOff_Left; message 6 is at 0.1 s and the first
  // in PlayOn.
  EXPECT_EQ(modes, (std::vector<std::string>{"BeforeKickOff", "BeforeKickOff", "BeforeKickOff", "BeforeKickOff",
                                             "KickOff_Left", "KickOff_Left", "PlayOn", "PlayOn"}));
  // Game time stands still before kick-off and counts from message 4. Exact comparison works
  // because both sides come from the same short decimals.
  EXPECT_EQ(gameTimes, (std::vector<double>{0, 0, 0, 0, 0, 0.02, 0.04, 0.06}));
  const auto changes = testsupport::EventsOf(Records(h), "playmode");
  // The starting mode is not a change and leaves no event.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].at("mode"), "KickOff_Left");
  EXPECT_EQ(changes[1].at("mode"), "PlayOn");
}

TEST(World, AFallenRobotReportsItWithFeetAndGyroscope) {
  Scenario s;
  s.players = 2;
  // The last two numbers are the start and the end of the fall in seconds, not a start and a
  // duration: the robot lies from 0.1 s and stands again at 0.5 s.
  s.falls.push_back({Side::Left, 1, Posture::OnBack, 0.1, 0.5});
  s.falls.push_back({Side::Left, 2, Posture::OnFront, 0.1, 0.5});
  WorldHarness h(s);
  const int back = h.Join("Alpha", 1);
  const int front = h.Join("Alpha", 2);
  // Takes a message without stepping, so both robots are read in the same cycle and the loop steps
  // once for the two of them.
  auto sample = [&](int conn) {
    const std::string m = h.world.PerceptorFor(conn);
    std::istringstream gyr(m.substr(m.find("(rt ") + 4)), lf(m.substr(m.find("(n lf) (c ") + 10)),
        rf(m.substr(m.find("(n rf) (c ") + 10));
    double gx, lcx, lcy, rcx, rcy;
    gyr >> gx;
    lf >> lcx >> lcy;
    rf >> rcx >> rcy;
    // The x values are read only to get past them; the feet are judged by the y of the force
    // centre.
    return std::vector<double>{gx, lcy, rcy};
  };
  std::vector<std::vector<double>> backs, fronts;
  for (int i = 0; i < 30; ++i) {
    backs.push_back(sample(back));
    fronts.push_back(sample(front));
    h.world.Step();
  }
  // Scenario time starts with the step after both joined: index i is at
  // (i - 1) * 0.02 s, so the fall lasts from index 6 to index 25.
  for (int i = 0; i < 30; ++i) {
    const bool lying = i >= 6 && i < 26;
    // The gyroscope shows the turn only while the robot goes down: 10 cycles of 0.02 s at 450
    // degrees per second make 90 degrees. The sign tells back from front.
    const bool falling = i >= 6 && i < 16;
    EXPECT_EQ(backs[i][0], falling ? 450 : 0) << i;
    EXPECT_EQ(fronts[i][0], falling ? -450 : 0) << i;
    EXPECT_EQ(backs[i][1], lying ? -0.08 : -0.01) << i;
    EXPECT_EQ(backs[i][2], lying ? -0.08 : -0.01) << i;
    EXPECT_EQ(fronts[i][1], lying ? 0.08 : -0.01) << i;
  }
}

TEST(World, TheRecordHoldsEveryReceivedMessageWithCycleAndPlayer) {
  WorldHarness h;
  const int a = h.Join("Alpha", 3);
  h.MessageThenStep(a);
  // The length is given by hand: 5 + 2 + 1 bytes for the say and 7 for the command. The record
  // must give back the unprintable bytes unchanged.
  const std::string binary("(say \x01\xff)(he1 1)", 15);
  h.world.Receive(a, binary);
  h.MessageThenStep(a);
  h.world.Receive(a, "(he1 0)");
  const auto recv = testsupport::EventsOf(Records(h), "recv");
  ASSERT_EQ(recv.size(), 4u);
  EXPECT_EQ(recv[0].at("msg"), "(scene rsg/agent/nao/nao.rsg)");
  // The scene arrives before the init has given a number, so the record has 0.
  EXPECT_EQ(recv[0].at("unum"), "0");
  EXPECT_EQ(recv[1].at("msg"), "(init (unum 3)(teamname Alpha))");
  EXPECT_EQ(recv[2].at("msg"), binary);
  EXPECT_EQ(recv[2].at("cycle"), "1");
  EXPECT_EQ(recv[2].at("unum"), "3");
  EXPECT_EQ(recv[2].at("side"), "left");
  EXPECT_EQ(recv[2].at("team"), "Alpha");
  EXPECT_EQ(recv[3].at("cycle"), "2");
  // Two steps of 0.02 s came before this message.
  EXPECT_EQ(recv[3].at("time"), "0.04");
}

TEST(World, DamagedMessagesNeverBreakTheWorld) {
  // Random bytes, and real commands cut at random places: each is logged or
  // used, and the robot keeps getting well-formed messages.
  std::mt19937 rng(7);
  // Holds a scene and an init as well, so that cut pieces can also repeat the handshake to a robot
  // that already joined.
  const std::string real = "(scene rsg/agent/nao/nao.rsg)(init (unum 2)(teamname Alpha))(beam -1 2 3)"
                           "(he1 1.5)(lle3 -2)(say hello)(syn)";
  WorldHarness h;
  const int conn = h.Join("Alpha", 1);
  for (int i = 0; i < 2000; ++i) {
    std::string msg;
    if (i % 2) {
      // The start is below the size, so substr can't throw, and a length past the end is cut
      // short. The piece may be empty.
      msg = real.substr(rng() % real.size(), rng() % real.size());
    } else {
      msg.resize(rng() % 64);
      for (char& c : msg) c = static_cast<char>("()( ) say he1 -.0123456789"[rng() % 26] ^ (rng() % 8 == 0 ? 0x80 : 0));
    }
    // After the init even an empty or senseless message must not close the connection, unlike in
    // the handshake.
    EXPECT_FALSE(h.world.Receive(conn, msg).close) << practice::Printable(msg);
    const std::string m = h.MessageThenStep(conn);
    // Searching backwards from position 0 can match only there, so this checks how the message
    // begins.
    ASSERT_EQ(m.rfind("(time (now ", 0), 0u);
    ASSERT_NE(m.find("(HJ (n llj6) (ax "), std::string::npos);
  }
  // A repeated init with unum 2 must not renumber the robot.
  EXPECT_EQ(h.world.FindConn(conn)->unum, 1);
}
