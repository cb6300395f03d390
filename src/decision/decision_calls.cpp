// Forwarding of the decision's requests to skill and ACT, shown to the hook first.
#include "decision/decision_calls.h"

#include <utility>

#include "motion/acthandle.h"
#include "skills/skill.h"

// Each wrapper packs its name and arguments into a DecisionCall and passes it to Ask with a lambda
// that makes the real call. Ask runs that lambda only when the hook leaves the request unanswered.
// Neither object holds data: the only state here is the one hook behind Hook(), which both share.
ActRequests toACT;
SkillRequests toSkill;

namespace {

// The static is built on first use, so a hook can be installed even during another file's static
// initialisation. It starts empty, and the reference lets SetDecisionCallHook replace it in place.
DecisionCallHook& Hook() {
  static DecisionCallHook hook;
  return hook;
}

// The hook's answer if it gives one, else the real call's result.
template <typename Real>
bool Ask(const DecisionCall& call, Real real) {
  // Calling an empty std::function throws, hence the test first.
  if (Hook()) {
    // This tests the optional, not the bool inside it: an answer of false is returned as the
    // result, and only nullopt goes on to the real call.
    if (std::optional<bool> answer = Hook()(call)) return *answer;
  }
  // The lambda carries its own arguments, so a hook can watch or replace a request but not alter
  // it.
  return real();
}

// Bools convert silently to int, so a caller with only a reset flag must still fill arg, arg2 and
// stop, or the flag lands in iArg.
DecisionCall Call(const char* name, Vector v = Vector(), int arg = 0, int arg2 = 0,
                  bool stop = false, bool clear = false) {
  DecisionCall c;
  c.sName = name;
  c.vTarget = v;
  c.iArg = arg;
  c.iArg2 = arg2;
  c.bStop = stop;
  c.bClear = clear;
  return c;
}

}  // namespace

void SetDecisionCallHook(DecisionCallHook hook) { Hook() = std::move(hook); }

void ActRequests::ClearAll() {
  // Ask needs a bool, which is dropped here. Even a hook answer of false suppresses the reset.
  Ask(Call("ACT.ClearAll"), [] {
    ACT.ClearAll();
    return true;
  });
}
bool ActRequests::StaticWalk() { return Ask(Call("ACT.StaticWalk"), [] { return ACT.StaticWalk(); }); }
bool ActRequests::Zero() { return Ask(Call("ACT.Zero"), [] { return ACT.Zero(); }); }
bool ActRequests::Squat() { return Ask(Call("ACT.Squat"), [] { return ACT.Squat(); }); }
bool ActRequests::KickLeft() { return Ask(Call("ACT.KickLeft"), [] { return ACT.KickLeft(); }); }
bool ActRequests::handact() { return Ask(Call("ACT.handact"), [] { return ACT.handact(); }); }
bool ActRequests::StandUp() { return Ask(Call("ACT.StandUp"), [] { return ACT.StandUp(); }); }
bool ActRequests::StandUpforFacetoSky() {
  return Ask(Call("ACT.StandUpforFacetoSky"), [] { return ACT.StandUpforFacetoSky(); });
}
bool ActRequests::CatchBall(int itype, int iDelay) {
  return Ask(Call("ACT.CatchBall", Vector(), itype, iDelay),
             [=] { return ACT.CatchBall(itype, iDelay); });
}
bool ActRequests::Beam(Vector vPos, int BeamNum, bool Clear) {
  return Ask(Call("ACT.Beam", vPos, BeamNum, 0, false, Clear),
             [=] { return ACT.Beam(vPos, BeamNum, Clear); });
}
bool ActRequests::BeamAfterDelay(Vector vPos, int DelayTime, int BeamNum, bool Clear) {
  // The delay takes iArg and pushes the repetitions to iArg2, whereas Beam(p, 5, false) records
  // iArg = 5, so a hook must check sName first.
  return Ask(Call("ACT.BeamAfterDelay", vPos, DelayTime, BeamNum, false, Clear),
             [=] { return ACT.BeamAfterDelay(vPos, DelayTime, BeamNum, Clear); });
}

void SkillRequests::ClearAll() {
  Ask(Call("skill.ClearAll"), [] {
    skill.ClearAll();
    return true;
  });
}
bool SkillRequests::Climb() { return Ask(Call("skill.Climb"), [] { return skill.Climb(); }); }
bool SkillRequests::StaticWalk(int iNum, bool bClear) {
  return Ask(Call("skill.StaticWalk", Vector(), iNum, 0, false, bClear),
             [=] { return skill.StaticWalk(iNum, bClear); });
}
bool SkillRequests::KickBall(bool bClear) {
  return Ask(Call("skill.KickBall", Vector(), 0, 0, false, bClear),
             [=] { return skill.KickBall(bClear); });
}
bool SkillRequests::WalkStop(bool bClear) {
  return Ask(Call("skill.WalkStop", Vector(), 0, 0, false, bClear),
             [=] { return skill.WalkStop(bClear); });
}
bool SkillRequests::WalkTo(Vector vTarget, bool bClear) {
  return Ask(Call("skill.WalkTo", vTarget, 0, 0, false, bClear),
             [=] { return skill.WalkTo(vTarget, bClear); });
}
bool SkillRequests::WalkToForward(Vector vTarget, bool bClear) {
  return Ask(Call("skill.WalkToForward", vTarget, 0, 0, false, bClear),
             [=] { return skill.WalkToForward(vTarget, bClear); });
}
bool SkillRequests::MicroAdjust(Vector vTarget, bool stop, bool clear) {
  return Ask(Call("skill.MicroAdjust", vTarget, 0, 0, stop, clear),
             [=] { return skill.MicroAdjust(vTarget, stop, clear); });
}
bool SkillRequests::MicroAdjustForShoot(Vector vTarget, bool stop, bool clear) {
  // A stop request such as (Vector(0, 0, 0), true, false) is recorded with bStop set and a zero
  // vTarget.
  return Ask(Call("skill.MicroAdjustForShoot", vTarget, 0, 0, stop, clear),
             [=] { return skill.MicroAdjustForShoot(vTarget, stop, clear); });
}
bool SkillRequests::MicroAdjustForFreeKick(Vector vTarget, bool stop, bool clear) {
  return Ask(Call("skill.MicroAdjustForFreeKick", vTarget, 0, 0, stop, clear),
             [=] { return skill.MicroAdjustForFreeKick(vTarget, stop, clear); });
}
bool SkillRequests::DaiQiu3(bool bClear) {
  return Ask(Call("skill.DaiQiu3", Vector(), 0, 0, false, bClear),
             [=] { return skill.DaiQiu3(bClear); });
}
