#pragma once
// Helpers for the parser tests: every value the parser holds as a flat list,
// a message that sets all of them to values no captured message has, and a
// split of a message into its items.

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "perception/msgparse.h"

namespace parsertest {

// Perceptor keys of the joints as the server names them, in JointID order.
extern const char* const kJointKeys[HJ_NUM];

// Every field of the parser except the raw message, as (name, value text);
// doubles are written exactly, so equal texts mean equal values.
std::vector<std::pair<std::string, std::string>> Snapshot(const MsgParse& p);

// The same fields without names, cheap enough to take after every parse of a
// long run: numbers (bools and ints included) and texts, in Snapshot order
// within each kind. NumberName/TextName give the name of entry i.
struct State {
  std::vector<double> numbers;
  std::vector<std::string> texts;
};
State Capture(const MsgParse& p);
std::string NumberName(std::size_t i);
std::string TextName(std::size_t i);
// Bit for bit, so that 0 and -0 differ as they do in the message text.
bool SameNumber(double a, double b);

// A message in the server's layout that sets clocks, play mode, gyroscope,
// every landmark, the ball, every joint, both feet, all players of both teams
// (the own robot as a headless block with feet) to values far from any real
// message. It carries no identity.
std::string DistinctMessage(const std::string& ownTeam, const std::string& oppTeam, int ownUnum);

// The top-level "(...)" items of a message, in order (text outside them is
// dropped), and the items inside one "(See ...)" item.
std::vector<std::string> SplitItems(const std::string& msg);
std::vector<std::string> SplitSeeItems(const std::string& seeItem);

// Sends std::cout to a string while alive.
class CaptureCout {
 public:
  CaptureCout() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
  ~CaptureCout() { std::cout.rdbuf(saved_); }
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

}  // namespace parsertest
