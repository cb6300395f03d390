#pragma once
// Starts the player's global objects afresh between fuzz inputs. Function-
// local statics of the behaviours cannot be reached and keep their values.

namespace fuzzharness {

// Fresh world model (with a zeroed team-situation record), parser, joint
// control table, decision, timer and walking engine; team name "Alpha".
void ResetPlayer();

}  // namespace fuzzharness
