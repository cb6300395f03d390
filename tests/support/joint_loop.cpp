/*
 * Simulates joints by feeding commanded velocities back as perceived angles. A cycle clears the
 * control table before the step and integrates after it, so only commands from that step move a
 * joint.
 */
#include "support/joint_loop.h"

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

namespace {
const double kRadToDeg = 57.29577951308232;
}

bool JointLoop::Cycle(const std::function<bool()>& step)
{
    wm.m_iCycle += 1;
    ACT.ClearControl();
    const bool result = step();
    Integrate();
    return result;
}

int JointLoop::RunUntil(const std::function<bool()>& step, int maxCycles)
{
    for (int i = 1; i <= maxCycles; ++i)
    {
        if (Cycle(step))
            return i;
    }
    return -1;
}

void JointLoop::Integrate()
{
    for (int id = 0; id < kJointCount; ++id)
    {
        const HJCtrl& slot = ACT.HJControl[id];
        // A command of 1 rad/s adds 1 * 0.02 * 57.296, about 1.146 degrees, per cycle. No joint
        // limits are applied.
        if (slot.bCtrled)
            SetAngle(id, Angle(id) + slot.fAngle * kCycleSeconds * kRadToDeg);
    }
}

double JointLoop::Angle(int id)
{
    return wm.m_HJ[id].fAngle;
}

void JointLoop::SetAngle(int id, double degrees)
{
    wm.m_HJ[id].fAngle = degrees;
    SenseParse.m_HJ[id].fAngle = degrees;
}

void JointLoop::ZeroPose()
{
    for (int id = 0; id < kJointCount; ++id)
        SetAngle(id, 0);
}

}  // namespace testsupport
