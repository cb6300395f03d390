#include "motion/acthandle.h"

namespace {

const char* const kEffectorKeys[kJointCount] = {
    "he1",  "he2",  "lae1", "rae1", "lae2", "rae2", "lae3", "rae3",
    "lae4", "rae4", "lle1", "rle1", "lle2", "rle2", "lle3", "rle3",
    "lle4", "rle4", "lle5", "rle5", "lle6", "rle6"};

const char* const kPerceptorKeys[kJointCount] = {
    "hj1",  "hj2",  "laj1", "raj1", "laj2", "raj2", "laj3", "raj3",
    "laj4", "raj4", "llj1", "rlj1", "llj2", "rlj2", "llj3", "rlj3",
    "llj4", "rlj4", "llj5", "rlj5", "llj6", "rlj6"};

bool IsHingeJoint(int iID) { return iID >= 0 && iID < kJointCount; }

}  // namespace

const char* JointEffectorKey(int iID) {
  return IsHingeJoint(iID) ? kEffectorKeys[iID] : "";
}

const char* JointPerceptorKey(int iID) {
  return IsHingeJoint(iID) ? kPerceptorKeys[iID] : "";
}

ActHandle::ActHandle() {
  for (int i = 0; i < kJointCount; ++i) HJControl[i].sName = kEffectorKeys[i];
}

void ActHandle::ClearControl() {
  for (HJCtrl& slot : HJControl) {
    slot.fAngle = 0;
    slot.bCtrled = false;
  }
}
