#pragma once
// Keyframe tables and the routine that plays them.
//
// A keyframe motion is a list of windows over the shared step timer; each
// window holds the joint requests (joint, target, gain, accuracy) issued
// through ACT.AdjustHJ() in every call whose step falls in it. Values only
// known at run time (the kick aim, a gait's speed, a step shape) reach a
// table through a parameter slot: the slot's value multiplies the target or
// the gain written in the table.
#include <vector>

namespace keyframes {

constexpr int kFixed = -1;    // no parameter slot
constexpr int kParamSlots = 4;

struct KeyParams {
  double v[kParamSlots] = {0, 0, 0, 0};
};

struct KeyCmd {
  int iJoint;
  double dTarget;     // or its factor when iTargetParam is a slot
  double dGain;       // or its factor when iGainParam is a slot
  double dAccuracy;
  int iTargetParam;
  int iGainParam;
};

using KeyCmds = std::vector<KeyCmd>;

struct KeyWindow {
  long lFrom;         // first step of the window
  long lTo;           // last step, plus the slot value when iToParam is set
  KeyCmds cmds;
  int iToParam = kFixed;
};

using KeyTable = std::vector<KeyWindow>;

// Open lower bound of windows written "t <= n".
constexpr long kFromStart = -2147483647L;

// A plain request.
inline KeyCmd J(int iJoint, double dTarget, double dGain, double dAccuracy = 1) {
  return KeyCmd{iJoint, dTarget, dGain, dAccuracy, kFixed, kFixed};
}
// A request whose target is dFactor times the value of slot iSlot.
inline KeyCmd JTarget(int iJoint, double dFactor, int iSlot, double dGain,
                      double dAccuracy = 1) {
  return KeyCmd{iJoint, dFactor, dGain, dAccuracy, iSlot, kFixed};
}
// A request whose gain is dFactor times the value of slot iSlot.
inline KeyCmd JGain(int iJoint, double dTarget, double dFactor, int iSlot,
                    double dAccuracy = 1) {
  return KeyCmd{iJoint, dTarget, dFactor, dAccuracy, kFixed, iSlot};
}

// Issues the requests in order; true when every joint was already in place.
bool Play(const KeyCmds& cmds, const KeyParams& params = KeyParams());
// First window that holds step t, or null.
const KeyWindow* FindWindow(const KeyTable& table, long t,
                            const KeyParams& params = KeyParams());
// Plays the first window holding step t; false when none holds it.
bool PlayAt(const KeyTable& table, long t, const KeyParams& params = KeyParams());

// Starts the shared timer when it is stopped and returns its step.
long StartStep();
// Stops the shared timer.
void StopTimer();

// Left/right image of requests: every arm and leg joint exchanged with its
// partner on the other side, left before right where the two sides of a
// joint level follow each other. With bNegateRoll the hip and ankle roll
// targets change sign.
KeyCmds Mirror(const KeyCmds& cmds, bool bNegateRoll);
KeyTable Mirror(const KeyTable& table, bool bNegateRoll);

// The twenty arm and leg joints in joint order, all toward 0 with one gain
// and accuracy, with some of them set otherwise (overrides keep their own
// gain and accuracy).
KeyCmds WholeBody(double dGain, double dAccuracy, const KeyCmds& overrides);

}  // namespace keyframes
