/*
 * Turns a step number into joint requests: the table is searched for the window holding the step,
 * and its targets and gains are resolved against the parameter slots before going to ACT. Steps
 * come from one shared timer, which a motion starts with StartStep() and must release with
 * StopTimer() at its end. Mirror() and WholeBody() only build request lists.
 */
#include "motion/keyframes.h"

#include <utility>

#include "motion/acthandle.h"
#include "runtime/timer.h"

namespace keyframes {

namespace {

double Resolve(double dValue, int iSlot, const KeyParams& params) {
  return iSlot == kFixed ? dValue : dValue * params.v[iSlot];
}

bool IsSided(int iJoint) { return iJoint >= JID_LARM_1 && iJoint <= JID_RLEG_6; }

bool IsRight(int iJoint) { return IsSided(iJoint) && (iJoint % 2) == 1; }

// Partners differ in the lowest bit alone, left even and right odd, so 2 and 3 exchange.
int Partner(int iJoint) { return IsSided(iJoint) ? (iJoint ^ 1) : iJoint; }

bool IsLegRoll(int iJoint) {
  return iJoint == JID_LLEG_2 || iJoint == JID_RLEG_2 || iJoint == JID_LLEG_6 ||
         iJoint == JID_RLEG_6;
}

}  // namespace

bool Play(const KeyCmds& cmds, const KeyParams& params) {
  bool bAllReached = true;
  for (const KeyCmd& c : cmds) {
    const double dTarget = Resolve(c.dTarget, c.iTargetParam, params);
    const double dGain = Resolve(c.dGain, c.iGainParam, params);
    // No early exit: the remaining joints still need their requests when one is off target.
    if (!ACT.AdjustHJ(c.iJoint, dTarget, dGain, c.dAccuracy)) bAllReached = false;
  }
  return bAllReached;
}

const KeyWindow* FindWindow(const KeyTable& table, long t, const KeyParams& params) {
  for (const KeyWindow& w : table) {
    long lTo = w.lTo;
    if (w.iToParam != kFixed) lTo += static_cast<long>(params.v[w.iToParam]);
    if (t >= w.lFrom && t <= lTo) return &w;
  }
  return nullptr;
}

bool PlayAt(const KeyTable& table, long t, const KeyParams& params) {
  const KeyWindow* w = FindWindow(table, t, params);
  if (w == nullptr) return false;
  Play(w->cmds, params);
  return true;
}

long StartStep() {
  if (!timer.IsTimerRun()) timer.SetTimer(0);
  return timer.GetTime();
}

void StopTimer() { timer.ClearTimer(); }

KeyCmds Mirror(const KeyCmds& cmds, bool bNegateRoll) {
  KeyCmds out = cmds;
  for (KeyCmd& c : out) {
    c.iJoint = Partner(c.iJoint);
    if (bNegateRoll && IsLegRoll(c.iJoint)) c.dTarget = -c.dTarget;
  }
  // Both sides of one joint level listed together keep the left one first.
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    // Exchanging sides turns a left, right pair into right, left. The swap restores the order, and
    // the extra increment keeps the moved right joint out of the next comparison.
    if (IsRight(out[i].iJoint) && out[i + 1].iJoint == Partner(out[i].iJoint)) {
      std::swap(out[i], out[i + 1]);
      ++i;
    }
  }
  return out;
}

KeyTable Mirror(const KeyTable& table, bool bNegateRoll) {
  KeyTable out = table;
  for (KeyWindow& w : out) w.cmds = Mirror(w.cmds, bNegateRoll);
  return out;
}

KeyCmds WholeBody(double dGain, double dAccuracy, const KeyCmds& overrides) {
  KeyCmds out;
  for (int j = JID_LARM_1; j <= JID_RLEG_6; ++j) {
    KeyCmd c = J(j, 0, dGain, dAccuracy);
    // Without a break, the last of several overrides for one joint wins.
    for (const KeyCmd& o : overrides)
      if (o.iJoint == j) c = o;
    out.push_back(c);
  }
  return out;
}

}  // namespace keyframes
