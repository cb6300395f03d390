#pragma once
// Drives a World directly: connections are plain numbers, messages go in
// through Receive, and the log and record are kept in memory.
#include <sstream>
#include <string>

#include "practice/world.h"

struct WorldHarness {
  std::ostringstream log;
  std::ostringstream recordText;
  practice::Recorder record{&recordText};
  practice::World world;
  int nextConn = 1;

  explicit WorldHarness(const practice::Scenario& s = practice::Scenario()) : world(s, log, record) {}

  // Opens a connection and sends the scene message.
  int Open() {
    const int conn = nextConn++;
    world.Connect(conn);
    world.Receive(conn, "(scene rsg/agent/nao/nao.rsg)");
    return conn;
  }
  // Opens a connection and sends scene and init; returns the connection or -1
  // when the init was refused.
  int Join(const std::string& team, int unum) {
    const int conn = Open();
    const auto out = world.Receive(conn, "(init (unum " + std::to_string(unum) + ")(teamname " + team + "))");
    if (out.close) {
      world.Disconnect(conn, "refused");
      return -1;
    }
    return conn;
  }
  // The messages every robot gets this cycle, then one step.
  std::string MessageThenStep(int conn) {
    const std::string m = world.PerceptorFor(conn);
    world.Step();
    return m;
  }
};
