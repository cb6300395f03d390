// The process-wide subsystem objects, defined here in start-up order: the
// parser's constructor reads the world model's team name, so wm comes before
// SenseParse. skill, timer, naowalk, gNao and geometry live in their own
// subsystems' files.

// robot
#include "runtime/robot.h"
Robot robot;

// wm
#include "worldmodel/worldmodel.h"
WorldModel wm;

// SenseParse
#include "perception/msgparse.h"
MsgParse SenseParse;

// connection
#include "runtime/connection.h"
Connection connection;

// ACT
#include "motion/acthandle.h"
ActHandle ACT;

// decision
#include "decision/decision.h"
Decision decision;
