// The parser's two ties to the world model: the team name it starts with and
// the uniform number that tells the robot's own body from team-mates.

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

MsgParse::MsgParse() : m_sTeamName(wm.GetTeamName()) { InitJoint(); }

int MsgParse::OwnUnum() const { return wm.GetUnum(); }
