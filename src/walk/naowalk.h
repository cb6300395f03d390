#pragma once

#include "geometry/matrix.h"
#include "walk/trajectory.h"

// Phases of a model-based walk. MARK_TIME_STEP is never entered.
enum TPhase
{
    PREPARE = 0,
    FIRST_STEP = 1,
    NORMAL_STEP = 2,
    MARK_TIME_STEP = 3,
    LAST_STEP = 4,
    STOP = 5
};

// Walk controller of the model-based gait, called once per agent cycle
// through ExecuteWalk, ExecuteStop or ExecutePrepare. It counts its phases in
// world-model cycles of 0.02 s, takes the torso and foot poses of the step
// trajectory at the phase time, solves both legs with the inverse
// kinematics and writes each leg joint a velocity that closes its remaining
// error in about mSlowGain seconds. The arms are held in a fixed pose and
// the upper arms swing against the legs during normal steps.
class NaoWalk
{
public:
    NaoWalk();

    // Walks forward, turning 4 degrees per normal step to the left for
    // itype 1, to the right for -1. True in the call that reaches the start
    // posture or finishes a step (no leg is commanded then). A stop under
    // way is finished first; true in the call after it has completed.
    bool ExecuteWalk(int itype);
    // Finishes the current step, makes the end step, holds the start
    // posture a while if the walk made steps; true in the call after the
    // stop has completed.
    bool ExecuteStop();
    // Brings the legs into the start posture; true once it is reached.
    bool ExecutePrepare();

    // Starts a walk afresh: phase PREPARE, step count 0, gait parameters
    // from the world model's iNaoWalkType, splines rebuilt.
    void SetParam();
    // Loads the gait of the world model's iNaoWalkType into the trajectory.
    void SetWalkParams();
    bool GeneralTrajectory();

    // The phase transitions of ExecuteWalk, without a phase body.
    void Walking();
    // The phase transitions of a stop.
    void Stop();

    // Phase bodies: poses at the phase time, then the leg commands.
    void Prepare();
    void FirstStep();
    void NormalStep();
    void LastStep();
    // Runs the body of the current phase.
    void RunPhase();

    bool IsPrepareDone();
    // A walk is in its steps or its stop: the feet are not both down in the
    // start posture, so another motion must not take over yet.
    bool IsUnderWay() const;
    // Under way and driven in one of the last three cycles: a motion begun
    // now would start from a foot in the air. (An engine left in its steps
    // long ago, by a fall or a kick, is not.)
    bool IsMidStep() const;
    bool IsFirstStepDone() const;
    bool IsNormalStepDone() const;
    bool IsLastStepDone() const;
    bool IsLeftFootHold() const;
    void ChangeTurnAngle(float angle);

    // Solves the supporting leg, then the swinging leg, and commands each
    // one solved; a leg that cannot be solved sets IsIKfailNow.
    void ApplyTrajectory(bool lefthold);
    // Velocities of one leg's six joints toward the latest solution.
    void ApplyJVel(bool left);
    void SwingArms();
    // Velocity of joint id toward angle (degrees), at most maxVel degrees
    // of error counted; a negative maxVel holds the joint still.
    void CalculateVel(int id, double angle, double maxVel);

    // Cycles that a span of trajectory time takes, rounded half away from zero.
    static int Cycles(float seconds);

    Trajectory mTrajectory;
    TPhase mPhase;
    double mPhaseTime;
    double mPhaseStartTime;
    int mPhaseCycle;
    int mPhaseStartCycle;
    bool mLeftFirstMove;
    bool IsIKfailNow;
    int mTotalStep;
    float mSteadyParam;
    salt::Matrix mTorsoMatrix;
    salt::Matrix mHoldFootMatrix;
    salt::Matrix mMoveFootMatrix;
    float mSlowGain;
    float mWalkingSlowGain;
    bool mIsDone;
    bool mIsInit;
    // Cycle of the last call that ran a phase body.
    int mLastRunCycle;
    // Cycles held in the start posture after the current stop's end step.
    int mSettledCycles;

private:
    int CurrentCycle() const;
    // Switches to phase p starting at the current cycle.
    void EnterPhase(TPhase p, int phaseCycle);
};

extern NaoWalk naowalk;
