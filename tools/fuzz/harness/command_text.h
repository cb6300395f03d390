#pragma once
// What the player may send to the server, checked strictly: the server reads
// every message as flat items, so one stray parenthesis, a number it cannot
// read or a spoken text it refuses breaks the whole cycle's command.

#include <string>

namespace fuzzharness {

// A spoken text the server passes on: 1 to 20 printable ASCII characters,
// no blank and no parenthesis.
bool IsLegalSayText(const std::string& text);

// A number as the player writes it: optional "-", digits, optional "."
// and digits, optional exponent ("e+06"). No "inf", no "nan".
bool IsNumberText(const std::string& text);

// One cycle's command: any number of joint items "(" effector key " "
// number ")", then at most one "(say " text ")". The empty text is well
// formed. On failure, why says what is wrong.
bool IsWellFormedCommand(const std::string& cmd, std::string* why = nullptr);

// "(beam x y z)" with three numbers.
bool IsWellFormedBeam(const std::string& msg, std::string* why = nullptr);

// Any message of a running player: a command or a beam.
bool IsWellFormedCycleMessage(const std::string& msg, std::string* why = nullptr);

}  // namespace fuzzharness
