/*
 * Feeds argument lists to ReadOptions and checks what ends up in the global connection and wm.
 * Those globals, like gLoop, live as long as the test process, so a test sees what earlier ones
 * left; the table therefore resets the settings before each case. The help option ends the process
 * and is tried in a child.
 */
#include "runtime/options.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/connection.h"
#include "worldmodel/worldmodel.h"

namespace {

// ReadOptions takes writable char pointers as main gets them, so args is a copy of its own. The
// program name goes in before the pointers are collected, because inserting later could move the
// strings they refer to.
void Read(std::vector<std::string> args) {
  args.insert(args.begin(), "player");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  ReadOptions(static_cast<int>(args.size()), argv.data());
}

struct Settings {
  std::string host = "127.0.0.1";
  int port = 3100;
  std::string team = "TAVORI";
  int unum = 0;
  CMD_TYPE cmd = CMD_NONE;
  Vector beam = Vector(-1, -0.5, 0.042);
};

void ExpectSettings(const Settings& s) {
  EXPECT_EQ(connection.GetHostIP(), s.host);
  EXPECT_EQ(connection.GetHostPort(), s.port);
  EXPECT_EQ(wm.GetTeamName(), s.team);
  EXPECT_EQ(wm.GetCmdUnum(), s.unum);
  EXPECT_EQ(wm.GetCmdType(), s.cmd);
  EXPECT_NEAR(wm.m_vBeamPos.Vx, s.beam.Vx, 1e-9);
  EXPECT_NEAR(wm.m_vBeamPos.Vy, s.beam.Vy, 1e-9);
  EXPECT_NEAR(wm.m_vBeamPos.Vz, s.beam.Vz, 1e-9);
}

// Nothing is reset here, so the test holds only while no earlier one has changed the settings.
TEST(OptionsTest, NoArgumentsKeepDefaults) {
  Read({});
  ExpectSettings(Settings());
}

TEST(OptionsTest, TableOfArgumentLists) {
  struct Case {
    std::vector<std::string> args;
    Settings expected;
  };
  auto with = [](auto change) {
    Settings s;
    change(s);
    return s;
  };
  // Values start at a fixed position: in --port3200 the character at index 6 is skipped, leaving
  // 200. The port is built from character minus '0', so abc gives 49 * 100 + 50 * 10 + 51 = 5451.
  // The text --beam=1,23 has 11 characters, one short of the 12 needed. When an option is repeated
  // or two command switches are given, the last one wins.
  const std::vector<Case> cases = {
      {{"--port=3200"}, with([](Settings& s) { s.port = 3200; })},
      {{"--port="}, Settings()},                                   // too short: ignored
      {{"--port3200"}, with([](Settings& s) { s.port = 200; })},   // value after character 7
      {{"--port=abc"}, with([](Settings& s) { s.port = 5451; })},  // digit-wise from char codes
      {{"--host=10.0.0.7"}, with([](Settings& s) { s.host = "10.0.0.7"; })},
      {{"--hostX192.168.1.2"}, with([](Settings& s) { s.host = "192.168.1.2"; })},
      {{"--host="}, Settings()},
      {{"--teamname="}, Settings()},
      {{"--teamname=ab"}, with([](Settings& s) { s.team = "ab"; })},
      {{"--unum=7"}, with([](Settings& s) { s.unum = 7; })},
      {{"--unum=11.9"}, with([](Settings& s) { s.unum = 11; })},
      {{"--unum="}, Settings()},
      {{"--beam=-3,1.5,90"}, with([](Settings& s) { s.beam = Vector(-3, 1.5, 90); })},
      {{"--beam=1,23"}, Settings()},  // 12 characters are needed
      {{"--beam=-1,-2,0.5"}, with([](Settings& s) { s.beam = Vector(-1, -2, 0.5); })},
      {{"--kick", "--demo"}, with([](Settings& s) { s.cmd = CMD_DEMO; })},
      {{"--walk"}, with([](Settings& s) { s.cmd = CMD_WALK; })},
      {{"--standup"}, with([](Settings& s) { s.cmd = CMD_STANDUP; })},
      {{"--turnleft"}, with([](Settings& s) { s.cmd = CMD_TURNLEFT; })},
      {{"--turnright"}, with([](Settings& s) { s.cmd = CMD_TURNRIGHT; })},
      {{"--goalier"}, with([](Settings& s) { s.cmd = CMD_GOALIER; })},
      {{"--smallwalk"}, with([](Settings& s) { s.cmd = CMD_SMALLWALK; })},
      {{"--kickx", "--walk=1", "-x", "", "--"}, Settings()},  // switches match whole
      {{"--unum=3", "--unum=9", "--teamname=A", "--teamname=B"}, with([](Settings& s) {
         s.unum = 9;
         s.team = "B";
       })},
      // An absurdly long number must not overflow the integer conversion.
      {{"--port=" + std::string(400, '9')}, with([](Settings& s) { s.port = 0; })},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // ReadOptions changes just the settings it is given, so values from the previous case would
    // otherwise remain.
    connection.SetHostIP("127.0.0.1");
    connection.SetHostPort(3100);
    wm.SetTeamName("TAVORI");
    wm.SetCmdUnum(0);
    wm.SetCmdType(CMD_NONE);
    wm.SetBeamPos(-1, -0.5, 0.042);
    Read(c.args);
    ExpectSettings(c.expected);
  }
}

const char kHelp[] =
    "\n"
    "options:\n"
    " --help      prints this message.\n"
    " --host=IP   set IP of the server, default: 127.0.0.1\n"
    " --port=XXX  set the port to connect, default: 3100\n"
    " --goalier\n"
    " --teamname=XXX  set the teamname, default: OKAPE\n"
    " --unum=0~11     set the num of player, default: 0\n"
    " --beam=a,b,c    set the init position of player\n"
    " --kick\n"
    " --walk\n"
    " --smallwalk\n"
    " --turnleft\n"
    " --turnright\n"
    " --demo\n"
    " --standup\n"
    "\n";

TEST(OptionsTest, HelpTextByteForByte) {
  ::testing::internal::CaptureStdout();
  PrintHelp();
  std::cout.flush();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), kHelp);
}

TEST(OptionsTest, HelpExitsZeroAfterEarlierOptionsAndBeforeLaterOnes) {
  // The child process reports through its exit path: it checks the settings
  // at exit and turns a mismatch into a failing status.
  EXPECT_EXIT(
      {
        std::atexit([] {
          // Runs when --help exits: walk must have been applied, and unum must still be 0 because
          // --unum=5 comes later. _Exit sets the failing status at once, since calling exit again
          // from an exit handler is undefined.
          if (wm.GetCmdType() != CMD_WALK || wm.GetCmdUnum() != 0) std::_Exit(3);
        });
        Read({"--walk", "--help", "--kick", "--unum=5"});
        std::_Exit(4);  // not reached: --help exits
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OptionsTest, InterruptClearsTheLoopFlag) {
  EXPECT_TRUE(gLoop);
  handler(SIGTERM);
  EXPECT_TRUE(gLoop);
  // The handler must be installed first, as the default action of SIGINT ends the process. raise
  // returns after the handler has run, so the flag can be checked at once; nothing here sets it
  // back to true.
  std::signal(SIGINT, handler);
  std::raise(SIGINT);
  EXPECT_FALSE(gLoop);
}

}  // namespace
