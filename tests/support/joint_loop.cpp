#include "support/joint_loop.h"

#include "motion/acthandle.h"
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
    for (int id = 0; id < kJointCount; ++id)
    {
        const HJCtrl& slot = ACT.HJControl[id];
        if (slot.bCtrled)
            wm.m_HJ[id].fAngle += slot.fAngle * kCycleSeconds * kRadToDeg;
    }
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

double JointLoop::Angle(int id)
{
    return wm.m_HJ[id].fAngle;
}

void JointLoop::SetAngle(int id, double degrees)
{
    wm.m_HJ[id].fAngle = degrees;
}

void JointLoop::ZeroPose()
{
    for (HJInfo& hj : wm.m_HJ)
        hj.fAngle = 0;
}

}  // namespace testsupport
