#include "walk/naowalk.h"

#include <cmath>

#include "worldmodel/worldmodel.h"

NaoWalk naowalk;

namespace {
// One agent cycle of simulated time.
const double kCycleSeconds = 0.02;
// Turn of the swinging foot per normal step when turning, degrees.
const float kTurnPerStep = 4.0f;
// Gains (seconds to close a joint error) of the stop and the end step.
const float kStopGain = 0.2f;
const float kEndStepGain = 0.1f;
// Cycles the legs hold the start posture after the end step of a walk that
// made steps, before the stop is reported. Stopped from its full speed, the
// robot pitched forward in the end step and then back; a motion begun at
// once (marking time, a turn) threw it over backward.
const int kSettleCycles = 25;
}  // namespace

NaoWalk::NaoWalk()
    : mPhase(PREPARE),
      mPhaseTime(0),
      mPhaseStartTime(0),
      mPhaseCycle(0),
      mPhaseStartCycle(0),
      mLeftFirstMove(true),
      IsIKfailNow(false),
      mTotalStep(0),
      mSteadyParam(0),
      mSlowGain(0.1f),
      // 0.06 s rather than 0.05: the joint angles the server reports lag
      // the commands by one or two cycles, and with two the faster gain
      // overshot every step until the robot fell.
      mWalkingSlowGain(0.06f),
      mIsDone(false),
      mIsInit(false),
      mLastRunCycle(-1000),
      mSettledCycles(0)
{
    mTorsoMatrix.Identity();
    mHoldFootMatrix.Identity();
    mMoveFootMatrix.Identity();
}

int NaoWalk::Cycles(float seconds)
{
    const float q = seconds / static_cast<float>(kCycleSeconds);
    return static_cast<int>(std::round(q));
}

int NaoWalk::CurrentCycle() const
{
    return static_cast<int>(wm.GetCycle());
}

void NaoWalk::EnterPhase(TPhase p, int phaseCycle)
{
    mPhase = p;
    mPhaseStartCycle = CurrentCycle();
    mPhaseCycle = phaseCycle;
}

void NaoWalk::SetParam()
{
    mPhase = PREPARE;
    mPhaseCycle = 0;
    mPhaseStartCycle = CurrentCycle();
    mLeftFirstMove = true;
    mTotalStep = 0;
    mSettledCycles = 0;
    IsIKfailNow = false;
    SetWalkParams();
    GeneralTrajectory();
}

bool NaoWalk::GeneralTrajectory()
{
    return mTrajectory.General();
}

bool NaoWalk::IsLeftFootHold() const
{
    // The start step swings the left foot; from then on the feet alternate.
    const bool odd = (mTotalStep % 2) != 0;
    return mLeftFirstMove ? odd : !odd;
}

void NaoWalk::ChangeTurnAngle(float angle)
{
    mTrajectory.SetTurnAngle(angle);
}

bool NaoWalk::IsUnderWay() const
{
    return mPhase == FIRST_STEP || mPhase == NORMAL_STEP || mPhase == LAST_STEP || mPhase == STOP;
}

bool NaoWalk::IsMidStep() const
{
    return IsUnderWay() && CurrentCycle() - mLastRunCycle <= 3;
}

bool NaoWalk::IsFirstStepDone() const
{
    return mPhaseCycle >= Cycles(mTrajectory.GetTs());
}

bool NaoWalk::IsNormalStepDone() const
{
    return mPhaseCycle >= 2 * Cycles(mTrajectory.GetTc()) - 1;
}

bool NaoWalk::IsLastStepDone() const
{
    return mPhaseCycle >= Cycles(mTrajectory.GetTd() + mTrajectory.GetTe());
}

void NaoWalk::Prepare()
{
    mSlowGain = 0.22f;
    mTrajectory.GetStartTrajectoryMatrix(0.0f, mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix, true);
    ApplyTrajectory(true);
}

void NaoWalk::FirstStep()
{
    mPhaseCycle = CurrentCycle() - mPhaseStartCycle;
    const double t = mPhaseCycle * kCycleSeconds;
    if (t < 0 || t > mTrajectory.GetTs())
        return;
    const bool lefthold = !mLeftFirstMove;
    mTrajectory.GetStartTrajectoryMatrix(static_cast<float>(t), mTorsoMatrix, mHoldFootMatrix,
                                         mMoveFootMatrix, lefthold);
    ApplyTrajectory(lefthold);
}

void NaoWalk::NormalStep()
{
    // The step runs over the trajectory's window [Tc, 2 Tc]: its clock starts
    // one step period in.
    mPhaseCycle = CurrentCycle() + Cycles(mTrajectory.GetTc()) - mPhaseStartCycle;
    const double t = mPhaseCycle * kCycleSeconds;
    if (t < mTrajectory.GetTc() || t > 2 * mTrajectory.GetTc())
        return;
    const bool lefthold = IsLeftFootHold();
    mTrajectory.GetTrajectoryMatrix(static_cast<float>(t), mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix,
                                    lefthold);
    ApplyTrajectory(lefthold);
}

void NaoWalk::LastStep()
{
    mPhaseCycle = CurrentCycle() - mPhaseStartCycle;
    float t = static_cast<float>(mPhaseCycle * kCycleSeconds);
    const bool lefthold = IsLeftFootHold();
    if (t <= mTrajectory.GetTd())
    {
        // The double support that would open the next step.
        mTrajectory.GetTrajectoryMatrix(mTrajectory.GetTc() + t, mTorsoMatrix, mHoldFootMatrix,
                                        mMoveFootMatrix, lefthold);
    }
    else
    {
        mSlowGain = kEndStepGain;
        t -= mTrajectory.GetTd();
        if (t < 0 || t > mTrajectory.GetTe())
            return;
        mTrajectory.GetEndTrajectoryMatrix(t, mTorsoMatrix, mHoldFootMatrix, mMoveFootMatrix, lefthold);
    }
    ApplyTrajectory(lefthold);
}

void NaoWalk::RunPhase()
{
    mLastRunCycle = CurrentCycle();
    switch (mPhase)
    {
    case PREPARE:
        Prepare();
        break;
    case FIRST_STEP:
        FirstStep();
        break;
    case NORMAL_STEP:
        NormalStep();
        break;
    case LAST_STEP:
        LastStep();
        break;
    default:
        break;
    }
}

void NaoWalk::Walking()
{
    mSlowGain = mWalkingSlowGain;
    if (mPhase == PREPARE && IsPrepareDone())
        EnterPhase(FIRST_STEP, 0);
    if ((mPhase == FIRST_STEP && IsFirstStepDone()) || (mPhase == NORMAL_STEP && IsNormalStepDone()))
    {
        EnterPhase(NORMAL_STEP, Cycles(mTrajectory.GetTc()));
        mTotalStep += 1;
    }
}

bool NaoWalk::ExecuteWalk(int itype)
{
    // A walk asked for while the engine's stop is under way (the caller
    // went back to walking) lets the stop end first, then starts afresh.
    // No phase of the walk drives the stop's phases: left there, the legs
    // were commanded nothing and the robot stood still in the crouch.
    if (mPhase == LAST_STEP || mPhase == STOP)
    {
        if (IsMidStep())
        {
            mIsInit = true;  // a caller's fresh start must not cut the stop short
            const bool done = ExecuteStop();
            if (done)
                mIsInit = false;
            return done;
        }
        mIsInit = false;  // a stop left long ago: start afresh
    }
    if (!mIsInit)
    {
        SetParam();
        mIsInit = true;
    }
    mSlowGain = mWalkingSlowGain;

    if (mPhase == PREPARE && IsPrepareDone())
    {
        EnterPhase(FIRST_STEP, 0);
        return true;
    }
    if ((mPhase == FIRST_STEP && IsFirstStepDone()) || (mPhase == NORMAL_STEP && IsNormalStepDone()))
    {
        EnterPhase(NORMAL_STEP, Cycles(mTrajectory.GetTc()));
        mTotalStep += 1;
        return true;
    }

    mTrajectory.isFoward = 1;
    float turn = 0.0f;
    if (itype == 1)
        turn = kTurnPerStep;
    else if (itype == -1)
        turn = -kTurnPerStep;
    ChangeTurnAngle(turn);
    RunPhase();
    SwingArms();
    return false;
}

void NaoWalk::Stop()
{
    if (mPhase == PREPARE && IsPrepareDone())
    {
        mPhase = STOP;
        return;
    }
    mSlowGain = kStopGain;
    if ((mPhase == FIRST_STEP && IsFirstStepDone()) || (mPhase == NORMAL_STEP && IsNormalStepDone()))
    {
        EnterPhase(LAST_STEP, 0);
        mTotalStep += 1;
    }
    if (mPhase == LAST_STEP && IsLastStepDone())
        EnterPhase(STOP, 0);
    if (mPhase == STOP)
        mIsDone = true;
}

bool NaoWalk::ExecuteStop()
{
    if (!mIsInit)
    {
        SetParam();
        mIsInit = true;
    }
    if (mIsDone && mTotalStep > 0 && mSettledCycles < kSettleCycles)
    {
        mSettledCycles += 1;
        mLastRunCycle = CurrentCycle();
        Prepare();
        SwingArms();
        return false;
    }
    if (mIsDone)
    {
        mSettledCycles = 0;
        mIsDone = false;
        mPhase = PREPARE;
        return true;
    }
    Stop();
    RunPhase();
    SwingArms();
    return false;
}

bool NaoWalk::ExecutePrepare()
{
    if (mIsInit)
    {
        mPhase = PREPARE;
    }
    else
    {
        SetParam();
        mIsInit = true;
    }
    Walking();
    if (mPhase != PREPARE)
    {
        SwingArms();
        // The next entry call starts a fresh walk.
        mIsInit = false;
        return true;
    }
    Prepare();
    SwingArms();
    return false;
}
