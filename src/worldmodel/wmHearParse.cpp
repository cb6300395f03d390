// What the player hears from team-mates.

#include "worldmodel/worldmodel.h"

// Decoding of the goalie's broadcast arrives with team communication; until
// then nothing is heard and localisation uses its other fall-backs.
std::string WorldModel::HearInfo() { return std::string(); }
