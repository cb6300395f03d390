// From poses to the joint control table: leg solutions, leg and arm
// velocities, and the start-posture check.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "geometry/gmath.h"
#include "motion/acthandle.h"
#include "walk/nao.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

const int kLeftLeg[6] = {JID_LLEG_1, JID_LLEG_2, JID_LLEG_3, JID_LLEG_4, JID_LLEG_5, JID_LLEG_6};
const int kRightLeg[6] = {JID_RLEG_1, JID_RLEG_2, JID_RLEG_3, JID_RLEG_4, JID_RLEG_5, JID_RLEG_6};

// Error, degrees, under which a hip, knee or ankle (pitch) counts as in the
// start posture. The knees alone are not enough: after marking time the
// knees reached the posture with the ankles 2-3 degrees short and still
// moving, and the first step then threw the robot over backward.
const double kPostureTolerance = 1.5;
const int kPosturePitchJoints[6] = {JID_LLEG_3, JID_RLEG_3, JID_LLEG_4, JID_RLEG_4, JID_LLEG_5, JID_RLEG_5};

double PerceivedRad(int id)
{
    return salt::gDegToRad(wm.m_HJ[id].fAngle);
}

struct ArmTarget
{
    int id;
    double angle;   // degrees
    double maxVel;  // largest error, degrees, that drives the joint
};

// The arms' fixed pose while walking.
const ArmTarget kArmPose[] = {
    {JID_LARM_1, -90, 20}, {JID_RARM_1, -90, 20}, {JID_LARM_2, 5, 5},   {JID_RARM_2, -5, 5},
    {JID_LARM_3, -90, 5},  {JID_RARM_3, 90, 5},   {JID_LARM_4, -60, 5}, {JID_RARM_4, 60, 5},
};

// Amplitude, degrees, of the upper arms' swing over a normal step.
const double kArmSwing = 30;

}  // namespace

void NaoWalk::ApplyJVel(bool left)
{
    boost::shared_array<float> solution = gNao.GetIKJointAngle();
    for (int id : left ? kLeftLeg : kRightLeg)
    {
        HJCtrl& slot = ACT.HJControl[id];
        slot.bCtrled = true;
        slot.fAngle = (static_cast<double>(solution[id]) - PerceivedRad(id)) / mSlowGain;
    }
}

void NaoWalk::ApplyTrajectory(bool lefthold)
{
    // Without the supporting leg neither leg is commanded.
    if (!gNao.IK_leg(mTorsoMatrix, mHoldFootMatrix, lefthold))
    {
        IsIKfailNow = true;
        return;
    }
    ApplyJVel(lefthold);
    if (!gNao.IK_leg(mTorsoMatrix, mMoveFootMatrix, !lefthold))
    {
        IsIKfailNow = true;
        return;
    }
    ApplyJVel(!lefthold);
    IsIKfailNow = false;
}

bool NaoWalk::IsPrepareDone()
{
    mTrajectory.GetStartTrajectoryMatrix(0.0f, mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix, true);
    if (!gNao.IK_leg(mTorsoMatrix, mHoldFootMatrix, true))
        return false;
    if (!gNao.IK_leg(mTorsoMatrix, mMoveFootMatrix, false))
        return false;

    boost::shared_array<float> solution = gNao.GetIKJointAngle();
    for (int id : kPosturePitchJoints)
    {
        const double error = salt::gRadToDeg(static_cast<double>(solution[id]) - PerceivedRad(id));
        if (std::fabs(error) > kPostureTolerance)
            return false;
    }

    for (int id : kLeftLeg)
        std::cout << solution[id] << "**";
    std::cout << "####";
    for (int id : kRightLeg)
        std::cout << solution[id] << "**";
    return true;
}

void NaoWalk::CalculateVel(int id, double angle, double maxVel)
{
    HJCtrl& slot = ACT.HJControl[id];
    slot.bCtrled = true;
    if (maxVel < 0)
    {
        slot.fAngle = 0;
        return;
    }
    double d = salt::gNormalizeDeg(angle - wm.m_HJ[id].fAngle);
    if (std::fabs(d) > maxVel)
        d = salt::gSign(d) * maxVel;
    slot.fAngle = std::min(salt::gDegToRad(d) * 10, 100.0);
}

void NaoWalk::SwingArms()
{
    for (const ArmTarget& a : kArmPose)
        CalculateVel(a.id, a.angle, a.maxVel);

    if (mPhase != NORMAL_STEP)
        return;
    // Upper arms swing against the legs: from -30 to +30 degrees over the step.
    const double Tc = mTrajectory.GetTc();
    double s = ((mPhaseCycle * 0.02 - Tc) / Tc) * 2 * kArmSwing - kArmSwing;
    if (!IsLeftFootHold())
        s = -s;
    CalculateVel(JID_LARM_1, -90 + s, 20);
    CalculateVel(JID_RARM_1, -90 - s, 20);
}
