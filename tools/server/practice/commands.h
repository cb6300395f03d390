#pragma once
// Reading what a player sends: a sequence of parenthesised items such as
// (scene ...), (init (unum N)(teamname T)), (beam x y angle), joint velocity
// items like (he1 -3.4) and (say TEXT).
#include <string>
#include <vector>

#include "practice/field.h"

namespace practice {

constexpr std::size_t kMaxSayLength = 20;

struct JointCommand {
  int joint;        // index into JointTable
  double velocity;  // radians per second, as sent
};

struct Commands {
  bool hasScene = false;
  std::string scene;  // the scene path

  bool hasInit = false;
  bool initValid = false;
  int initUnum = 0;
  std::string initTeam;

  bool hasBeam = false;
  Pose beam;  // in the sender's own frame

  std::vector<JointCommand> joints;

  bool hasSay = false;
  std::string say;  // raw text, rules not yet checked

  bool syn = false;  // explicit end-of-cycle marker

  // One line per part that could not be read, for the server's log.
  std::vector<std::string> problems;

  // A message answers the cycle unless it only sets the player up
  // (scene, init, beam), which players send as messages of their own.
  bool AnswersCycle() const;
};

Commands ParseCommands(const std::string& message);

// Why a say text breaks the rules, or empty when it may be spoken: at most 20
// characters, printable ASCII only, no blank and no parenthesis.
std::string SayProblem(const std::string& text);

// Printable form of an arbitrary text for log lines (bytes outside printable
// ASCII as \xNN).
std::string Printable(const std::string& text, std::size_t maxLength = 120);

}  // namespace practice
