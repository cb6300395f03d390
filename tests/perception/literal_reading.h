#pragma once
// A straightforward reading of a perceptor message, kept as the reference
// the parser is compared with: every reader takes its own copy of the
// message, every key is searched with std::string::find from where the
// rules say, numbers are summed character by character with pow and a
// division per place. Slow on purpose, and written from the rules alone.
//
// The rules include the parser's guards: an item cut off by the end of the
// message (a number that cannot be found) leaves the old values, a play-mode
// word running into the end is cut off, a player block without a team word,
// an "id" key or an id number ends the walk, uniform numbers and ids no int
// can hold read as 0, and a start outside the message finds nothing.

#include <string>

#include "perception/msgparse.h"

namespace literal {

// Reads msg into p's records as the parser must, for a robot whose world
// model holds uniform number ownUnum. Prints "why?" like the parser does.
void Read(MsgParse& p, std::string msg, int ownUnum);

}  // namespace literal
