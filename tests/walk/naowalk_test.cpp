#include "walk/naowalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/gmath.h"
#include "support/joint_loop.h"
#include "motion/acthandle.h"
#include "walk/nao.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::JointLoop;

const int kLegJoints[12] = {JID_LLEG_1, JID_RLEG_1, JID_LLEG_2, JID_RLEG_2, JID_LLEG_3, JID_RLEG_3,
                            JID_LLEG_4, JID_RLEG_4, JID_LLEG_5, JID_RLEG_5, JID_LLEG_6, JID_RLEG_6};

class NaoWalkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        naowalk = NaoWalk();
        wm.m_iCycle = 0;
        wm.iNaoWalkType = 0;
        JointLoop::ZeroPose();
        ACT.ClearControl();
    }

    bool Walk(int itype) { return loop.Cycle([itype] { return naowalk.ExecuteWalk(itype); }); }
    bool StopWalk() { return loop.Cycle([] { return naowalk.ExecuteStop(); }); }

    // Walks from the zero pose until the start posture is reached.
    void WalkToPosture()
    {
        std::string out = Quietly([&] {
            const int n = loop.RunUntil([] { return naowalk.ExecuteWalk(0); }, 200);
            ASSERT_GT(n, 1) << "start posture never reached";
        });
        ASSERT_EQ(naowalk.mPhase, FIRST_STEP);
    }

    static bool AnyLegCommanded()
    {
        for (int id : kLegJoints)
            if (ACT.HJControl[id].bCtrled)
                return true;
        return false;
    }
    static bool AllLegsCommanded()
    {
        for (int id : kLegJoints)
            if (!ACT.HJControl[id].bCtrled)
                return false;
        return true;
    }

    template <typename F>
    static std::string Quietly(F f)
    {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }

    JointLoop loop;
};

TEST_F(NaoWalkTest, GaitTypesLoadTheirParametersAndName)
{
    struct Case { int type; const char* line; float Tc; int stepCycles; int startCycles; int endCycles; };
    const Case cases[] = {
        {0, "大步走\n", 0.2f, 10, 11, 14},
        {1, "小步带球\n", 0.07f, 4, 4, 5},
        {3, "da bu\n", 0.18f, 9, 10, 13},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        naowalk = NaoWalk();
        wm.iNaoWalkType = c.type;
        EXPECT_EQ(Quietly([] { naowalk.SetWalkParams(); }), c.line);
        const Trajectory& tr = naowalk.mTrajectory;
        EXPECT_FLOAT_EQ(tr.GetTc(), c.Tc);
        EXPECT_EQ(NaoWalk::Cycles(tr.GetTc()), c.stepCycles);
        EXPECT_EQ(NaoWalk::Cycles(tr.GetTs()), c.startCycles);
        EXPECT_EQ(NaoWalk::Cycles(tr.GetTd() + tr.GetTe()), c.endCycles);
    }
}

TEST_F(NaoWalkTest, BodyValuesOfTheFirstGaitStayAndUnknownTypesChangeNothing)
{
    wm.iNaoWalkType = 1;
    Quietly([] { naowalk.SetWalkParams(); });
    EXPECT_FLOAT_EQ(naowalk.mTrajectory.TorsoRot_X, -10);
    wm.iNaoWalkType = 0;
    Quietly([] { naowalk.SetWalkParams(); });
    EXPECT_FLOAT_EQ(naowalk.mTrajectory.TorsoRot_X, -10);
    EXPECT_FLOAT_EQ(naowalk.mTrajectory.GetTc(), 0.2f);

    wm.iNaoWalkType = 2;
    EXPECT_EQ(Quietly([] { naowalk.SetWalkParams(); }), "");
    EXPECT_FLOAT_EQ(naowalk.mTrajectory.GetTc(), 0.2f);
    EXPECT_FLOAT_EQ(naowalk.mTrajectory.mDs3D.y(), 0.14f);
}

// True once at the posture, then 11 false (start step), then true and 9
// false for every normal step; the feet take turns supporting.
TEST_F(NaoWalkTest, StepRhythmOfTheLongStrideGait)
{
    WalkToPosture();
    std::string pattern;
    std::vector<bool> leftHolds;
    Quietly([&] {
        for (int i = 0; i < 11 + 5 * 10; ++i)
        {
            const bool done = Walk(0);
            pattern += done ? 'T' : 'f';
            EXPECT_FALSE(naowalk.IsIKfailNow) << "call " << i;
            if (done)
            {
                EXPECT_FALSE(AnyLegCommanded()) << "call " << i;
                leftHolds.push_back(naowalk.IsLeftFootHold());
            }
            else
            {
                EXPECT_TRUE(AllLegsCommanded()) << "call " << i;
            }
        }
    });
    const std::string start(11, 'f');
    const std::string step = "T" + std::string(9, 'f');
    EXPECT_EQ(pattern, start + step + step + step + step + step);
    EXPECT_EQ(leftHolds, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(naowalk.mTotalStep, 5);
}

// Mid-swing the swinging leg is folded (its knee bent further) while the
// supporting leg carries the body: the commands reach the intended legs.
TEST_F(NaoWalkTest, SwingingLegFoldsMidStep)
{
    WalkToPosture();
    Quietly([&] {
        // The start step swings the left foot.
        for (int i = 0; i < 6; ++i)
            Walk(0);
        EXPECT_GT(std::fabs(JointLoop::Angle(JID_LLEG_4)), std::fabs(JointLoop::Angle(JID_RLEG_4)) + 5);
        for (int i = 6; i < 11; ++i)
            Walk(0);
        for (int step = 0; step < 4; ++step)
        {
            ASSERT_TRUE(Walk(0));
            const bool leftHold = naowalk.IsLeftFootHold();
            for (int i = 0; i < 5; ++i)
                Walk(0);
            const double leftKnee = std::fabs(JointLoop::Angle(JID_LLEG_4));
            const double rightKnee = std::fabs(JointLoop::Angle(JID_RLEG_4));
            if (leftHold)
                EXPECT_GT(rightKnee, leftKnee + 5) << "step " << step;
            else
                EXPECT_GT(leftKnee, rightKnee + 5) << "step " << step;
            for (int i = 0; i < 4; ++i)
                Walk(0);
        }
    });
}

TEST_F(NaoWalkTest, TurnAngleFollowsTheWalkType)
{
    struct Case { int itype; float turn; };
    const Case cases[] = {{1, 4}, {-1, -4}, {0, 0}, {2, 0}, {-2, 0}};
    for (const Case& c : cases)
    {
        naowalk.mTrajectory.SetTurnAngle(99);
        Quietly([&] { Walk(c.itype); });
        EXPECT_FLOAT_EQ(naowalk.mTrajectory.mTurnAngle, c.turn) << c.itype;
    }
}

// A stop asked for right after a step began lets that step finish, makes
// the end step (14 cycles for this gait), holds the start posture for 25
// calls and reports the stop one call after that.
TEST_F(NaoWalkTest, StopFinishesTheStepThenMakesTheEndStep)
{
    WalkToPosture();
    Quietly([&] {
        for (int i = 0; i < 12; ++i)
            Walk(0);
    });
    ASSERT_EQ(naowalk.mPhase, NORMAL_STEP);
    ASSERT_EQ(naowalk.mTotalStep, 1);

    std::string phases;
    std::vector<float> gains;
    bool reported = false;
    const std::string out = Quietly([&] {
        for (int i = 0; i < 80 && !reported; ++i)
        {
            reported = StopWalk();
            phases += static_cast<char>('0' + naowalk.mPhase);
            gains.push_back(naowalk.mSlowGain);
            EXPECT_FALSE(naowalk.IsIKfailNow) << "call " << i;
        }
    });
    ASSERT_TRUE(reported);
    // 9 calls finish the normal step, 15 run the end step (the double support
    // of 3 cycles, then the end trajectory), one marks the stop as done, 25
    // hold the start posture.
    EXPECT_EQ(phases, std::string(9, '2') + std::string(15, '4') + std::string(26, '5') + "0");
    EXPECT_EQ(naowalk.mTotalStep, 2);
    EXPECT_FALSE(naowalk.IsLeftFootHold());  // the left foot makes the end step

    std::vector<float> expectedGains(9, 0.2f);
    expectedGains.insert(expectedGains.end(), 3, 0.2f);
    expectedGains.insert(expectedGains.end(), 12, 0.1f);
    expectedGains.insert(expectedGains.end(), 1, 0.2f);
    expectedGains.insert(expectedGains.end(), 26, 0.22f);  // the posture's gain while settling
    EXPECT_EQ(gains, expectedGains);

    size_t rotates = 0;
    for (size_t p = out.find("rotate\n"); p != std::string::npos; p = out.find("rotate\n", p + 1))
        ++rotates;
    EXPECT_EQ(rotates, 12u);

    // The end step closes with both feet together under the torso: its last
    // leg solution is the start posture again, the same for both legs.
    boost::shared_array<float> sol = gNao.GetIKJointAngle();
    std::vector<float> last(sol.get(), sol.get() + 22);
    Quietly([] { naowalk.IsPrepareDone(); });  // solves the start posture
    for (int j : kLegJoints)
        EXPECT_NEAR(last[j], sol[j], 1e-3) << j;
    for (int j : {JID_LLEG_3, JID_LLEG_4, JID_LLEG_5})
        EXPECT_NEAR(last[j], last[j + 1], 1e-3) << j;

    // The next walk call starts from the start posture again.
    EXPECT_EQ(naowalk.mPhase, PREPARE);
}

// A walk call while the stop is under way lets the stop run on to its end
// (reported true, start posture) and then starts a fresh walk; a stop left
// unfinished long ago (a fall, a kick) is dropped and the walk starts afresh.
TEST_F(NaoWalkTest, WalkCalledDuringAStopFinishesTheStopFirst)
{
    struct Case
    {
        const char* what;
        int stopCalls;   // stop calls after the first normal step began
        int idle;        // cycles with no engine call before walking again
        bool finishes;   // the stop runs on before the walk starts afresh
    };
    const Case cases[] = {
        {"in the double support", 10, 0, true},
        {"in the end step", 18, 0, true},
        {"holding the start posture", 30, 0, true},
        {"end step left 10 cycles ago", 18, 10, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetUp();
        WalkToPosture();
        Quietly([&] {
            for (int i = 0; i < 12; ++i)
                Walk(0);
            for (int i = 0; i < c.stopCalls; ++i)
                StopWalk();
        });
        ASSERT_TRUE(naowalk.mPhase == LAST_STEP || naowalk.mPhase == STOP) << naowalk.mPhase;
        wm.m_iCycle += c.idle;
        std::string phases;
        bool reported = false;
        // Calls of the end step or of the hold in the start posture that left
        // the legs alone (the one call that marks the stop done commands none).
        int idleCalls = 0;
        Quietly([&] {
            for (int i = 0; i < 60 && !reported; ++i)
            {
                reported = Walk(0);
                phases += static_cast<char>('0' + naowalk.mPhase);
                const bool driven = naowalk.mPhase == LAST_STEP || (naowalk.mPhase == STOP && naowalk.mSettledCycles > 0);
                if (!reported && driven && !AllLegsCommanded())
                    ++idleCalls;
            }
        });
        ASSERT_TRUE(reported) << phases;
        EXPECT_EQ(idleCalls, 0) << phases;
        if (c.finishes)
        {
            EXPECT_EQ(naowalk.mPhase, PREPARE);
            // The stop's phases to its end, then the call that reports it.
            EXPECT_EQ(phases.find('0'), phases.size() - 1) << phases;
            EXPECT_EQ(phases.find_first_not_of("45"), phases.size() - 1) << phases;
            EXPECT_GT(phases.size(), 1u) << phases;
            // The next calls start a fresh walk: posture, then the start step.
            int n = 0;
            Quietly([&] { n = loop.RunUntil([] { return naowalk.ExecuteWalk(0); }, 200); });
            EXPECT_GT(n, 0);
            EXPECT_EQ(naowalk.mPhase, FIRST_STEP);
            EXPECT_EQ(naowalk.mTotalStep, 0);
        }
        else
        {
            // Started afresh at once: the start posture, then the start step.
            EXPECT_EQ(phases.find_first_not_of('0'), phases.size() - 1) << phases;
            EXPECT_EQ(naowalk.mPhase, FIRST_STEP);
            EXPECT_EQ(naowalk.mTotalStep, 0);
        }
    }
}

TEST_F(NaoWalkTest, StopInThePosturePhaseReportsOnTheThirdCall)
{
    std::vector<bool> results;
    Quietly([&] {
        for (int i = 0; i < 200 && naowalk.mPhase != STOP; ++i)
            ASSERT_FALSE(StopWalk());
        ASSERT_EQ(naowalk.mPhase, STOP);
        results.push_back(StopWalk());
        results.push_back(StopWalk());
    });
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(naowalk.mPhase, PREPARE);
}

// The start posture counts as reached when hips, knees and ankles (pitch)
// are each within 1.5 degrees of their solution; hip yaw and the rolls are
// not looked at.
TEST_F(NaoWalkTest, PrepareIsDoneWithinOneAndAHalfDegreesAtHipsKneesAndAnkles)
{
    struct Case { int joint; double off; bool done; };
    const Case cases[] = {{JID_LLEG_4, 1.4, true},  {JID_RLEG_4, -1.4, true}, {JID_LLEG_4, 1.6, false},
                          {JID_RLEG_4, -1.6, false}, {JID_LLEG_3, 1.6, false}, {JID_RLEG_3, -1.4, true},
                          {JID_LLEG_5, -1.6, false}, {JID_RLEG_5, 1.6, false}, {JID_RLEG_5, 1.4, true},
                          {JID_LLEG_2, 5, true},    {JID_RLEG_6, -5, true},    {JID_LLEG_1, 5, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.joint << " " << c.off);
        naowalk = NaoWalk();
        Quietly([] { naowalk.SetParam(); });
        JointLoop::ZeroPose();
        ASSERT_FALSE(Quietly([] { naowalk.IsPrepareDone(); }).size());
        boost::shared_array<float> sol = gNao.GetIKJointAngle();
        for (int id : kLegJoints)
            JointLoop::SetAngle(id, salt::gRadToDeg(static_cast<double>(sol[id])));
        JointLoop::SetAngle(c.joint, salt::gRadToDeg(static_cast<double>(sol[c.joint])) + c.off);

        bool done = false;
        const std::string out = Quietly([&] { done = naowalk.IsPrepareDone(); });
        EXPECT_EQ(done, c.done);
        EXPECT_FALSE(AnyLegCommanded());
        if (!c.done)
        {
            EXPECT_EQ(out, "");
            continue;
        }
        // The twelve solved angles, left leg then right, no line end.
        ASSERT_FALSE(out.empty());
        EXPECT_NE(out.back(), '\n');
        std::string numbers = out;
        for (char& ch : numbers)
            if (ch == '*' || ch == '#')
                ch = ' ';
        std::istringstream in(numbers);
        const int order[12] = {10, 12, 14, 16, 18, 20, 11, 13, 15, 17, 19, 21};
        for (int id : order)
        {
            double v = 0;
            ASSERT_TRUE(in >> v) << id;
            EXPECT_NEAR(v, sol[id], 1e-4) << id;
        }
        double extra;
        EXPECT_FALSE(in >> extra);
    }
}

// The leg velocity closes the remaining error in mSlowGain seconds: a
// 0.1 rad error gives 0.1/0.06 rad/s while walking, 0.1/0.22 in the
// posture phase.
TEST_F(NaoWalkTest, LegVelocityIsTheErrorOverTheGain)
{
    struct Case { bool walking; double velocity; };
    const Case cases[] = {{true, 0.1 / 0.06}, {false, 0.1 / 0.22}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.walking);
        SetUp();
        if (c.walking)
        {
            WalkToPosture();
            Quietly([&] { Walk(0); Walk(0); });
            ASSERT_EQ(naowalk.mPhase, FIRST_STEP);
        }
        // Run one cycle to learn the solution, then repeat the same instant
        // with every leg joint 0.1 rad short of it.
        Quietly([&] { Walk(0); });
        boost::shared_array<float> sol = gNao.GetIKJointAngle();
        float target[22];
        for (int id : kLegJoints)
            target[id] = sol[id];
        naowalk.mPhaseStartCycle += 1;
        for (int id : kLegJoints)
            JointLoop::SetAngle(id, salt::gRadToDeg(static_cast<double>(target[id]) - 0.1));
        wm.m_iCycle += 1;
        ACT.ClearControl();
        Quietly([] { naowalk.ExecuteWalk(0); });
        for (int id : kLegJoints)
        {
            ASSERT_TRUE(ACT.HJControl[id].bCtrled) << id;
            EXPECT_NEAR(ACT.HJControl[id].fAngle, c.velocity, 1e-3) << id;
        }
    }
}

// A leg that cannot be solved is not commanded; without the supporting leg
// the swinging one is not commanded either.
TEST_F(NaoWalkTest, UnsolvableLegsAreLeftAlone)
{
    struct Case { bool holdReachable; bool moveReachable; bool leftCommanded; bool rightCommanded; };
    const Case cases[] = {
        {true, true, true, true},
        {true, false, true, false},
        {false, true, false, false},
        {false, false, false, false},
    };
    Quietly([] { naowalk.SetParam(); });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.holdReachable << c.moveReachable);
        naowalk.mTrajectory.GetStartTrajectoryMatrix(0.0f, naowalk.mTorsoMatrix, naowalk.mHoldFootMatrix,
                                                     naowalk.mMoveFootMatrix, true);
        if (!c.holdReachable)
            naowalk.mHoldFootMatrix.Pos().z() = -1.0f;
        if (!c.moveReachable)
            naowalk.mMoveFootMatrix.Pos().z() = -1.0f;
        naowalk.IsIKfailNow = c.holdReachable && c.moveReachable;  // the opposite of the outcome
        ACT.ClearControl();
        naowalk.ApplyTrajectory(true);
        EXPECT_EQ(naowalk.IsIKfailNow, !(c.holdReachable && c.moveReachable));
        for (int i = 0; i < 12; i += 2)
        {
            EXPECT_EQ(ACT.HJControl[kLegJoints[i]].bCtrled, c.leftCommanded) << kLegJoints[i];
            EXPECT_EQ(ACT.HJControl[kLegJoints[i + 1]].bCtrled, c.rightCommanded) << kLegJoints[i + 1];
        }
    }

    // In the posture phase an unreachable posture keeps the walk there.
    naowalk.mTrajectory.Hnor = 0.5f;
    ASSERT_TRUE(naowalk.mTrajectory.General());
    naowalk.mIsInit = true;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(Walk(0));
        EXPECT_TRUE(naowalk.IsIKfailNow);
        EXPECT_FALSE(AnyLegCommanded());
    }
    EXPECT_EQ(naowalk.mPhase, PREPARE);
}

TEST_F(NaoWalkTest, ArmVelocityIsTheClampedErrorTimesTen)
{
    struct Case { double target; double perceived; double maxVel; double velocity; };
    const double deg = 0.017453292519943295;
    const Case cases[] = {
        {-90, -60, 5, -50 * deg},   // 30 degrees away, limited to 5
        {-90, -92, 5, 20 * deg},    // 2 degrees away
        {-90, -120, 20, 200 * deg}, // limited to 20
        {170, -170, 5, -50 * deg},  // the short way round
        {-90, -90, 5, 0},
        {-90, -60, -1, 0},          // a negative limit holds the joint
    };
    for (const Case& c : cases)
    {
        ACT.ClearControl();
        JointLoop::SetAngle(JID_LARM_3, c.perceived);
        naowalk.CalculateVel(JID_LARM_3, c.target, c.maxVel);
        EXPECT_TRUE(ACT.HJControl[JID_LARM_3].bCtrled);
        EXPECT_NEAR(ACT.HJControl[JID_LARM_3].fAngle, c.velocity, 1e-9) << c.target << " " << c.perceived;
    }
}

// Outside normal steps the arms hold their pose; in a normal step the upper
// arms swing from -30 to +30 degrees about -90, against the legs.
TEST_F(NaoWalkTest, UpperArmsSwingAgainstTheLegs)
{
    struct Case { TPhase phase; int phaseCycle; int totalStep; double left; double right; };
    const Case cases[] = {
        {NORMAL_STEP, 10, 1, -120, -60},  // step start, left foot supporting
        {NORMAL_STEP, 15, 1, -90, -90},   // mid-step
        {NORMAL_STEP, 10, 2, -60, -120},  // step start, right foot supporting
        {NORMAL_STEP, 19, 1, -66, -114},
        {FIRST_STEP, 5, 0, -90, -90},
        {LAST_STEP, 5, 2, -90, -90},
    };
    const int arms[8] = {JID_LARM_1, JID_RARM_1, JID_LARM_2, JID_RARM_2,
                         JID_LARM_3, JID_RARM_3, JID_LARM_4, JID_RARM_4};
    const double pose[8] = {-90, -90, 5, -5, -90, 90, -60, 60};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.phaseCycle << " " << c.totalStep);
        naowalk.mPhase = c.phase;
        naowalk.mPhaseCycle = c.phaseCycle;
        naowalk.mTotalStep = c.totalStep;
        // Perceived angles one degree below the expected targets: every arm
        // joint then gets 10 * 1 degree in radians.
        double expected[8] = {c.left, c.right, pose[2], pose[3], pose[4], pose[5], pose[6], pose[7]};
        for (int i = 0; i < 8; ++i)
            JointLoop::SetAngle(arms[i], expected[i] - 1);
        ACT.ClearControl();
        naowalk.SwingArms();
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_TRUE(ACT.HJControl[arms[i]].bCtrled) << arms[i];
            EXPECT_NEAR(ACT.HJControl[arms[i]].fAngle, 0.17453292519943295, 1e-6) << arms[i];
        }
        EXPECT_FALSE(AnyLegCommanded());
    }
}

TEST_F(NaoWalkTest, ExecutePrepareReachesThePostureAndForgetsTheWalk)
{
    int calls = 0;
    Quietly([&] { calls = loop.RunUntil([] { return naowalk.ExecutePrepare(); }, 200); });
    ASSERT_GT(calls, 1);
    EXPECT_EQ(naowalk.mPhase, FIRST_STEP);
    EXPECT_FALSE(naowalk.mIsInit);
    EXPECT_FLOAT_EQ(naowalk.mSlowGain, 0.06f);

    // In the posture already: a walk started mid-step is sent back to it and
    // reports the posture at once.
    naowalk.mIsInit = true;
    naowalk.mPhase = NORMAL_STEP;
    bool done = false;
    Quietly([&] { done = loop.Cycle([] { return naowalk.ExecutePrepare(); }); });
    EXPECT_TRUE(done);
    EXPECT_EQ(naowalk.mPhase, FIRST_STEP);
    EXPECT_FALSE(AnyLegCommanded());
}

// Every pose of a whole walk (posture, start step, ten normal steps, end
// step) must be solvable by the leg inverse kinematics, for each gait,
// straight and turning.
TEST_F(NaoWalkTest, WholeWalksStayWithinReachOfTheLegs)
{
    struct Case { int type; int itype; };
    const Case cases[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {3, 0}, {3, 1}, {3, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " itype " << c.itype);
        SetUp();
        wm.iNaoWalkType = c.type;
        std::vector<std::string> failures;
        auto note = [&](const char* what, int call) {
            if (naowalk.IsIKfailNow)
                failures.push_back(std::string(what) + " phase " + std::to_string(naowalk.mPhase) +
                                   " cycle " + std::to_string(naowalk.mPhaseCycle) + " call " +
                                   std::to_string(call));
        };
        int normalSteps = 0;
        Quietly([&] {
            for (int i = 0; i < 400 && normalSteps < 10; ++i)
            {
                if (Walk(c.itype) && naowalk.mPhase == NORMAL_STEP)
                    ++normalSteps;
                note("walk", i);
            }
            for (int i = 0; i < 100; ++i)
            {
                if (StopWalk())
                    break;
                note("stop", i);
            }
        });
        EXPECT_EQ(normalSteps, 10);
        EXPECT_EQ(naowalk.mPhase, PREPARE);
        EXPECT_EQ(naowalk.mTotalStep, 11);
        EXPECT_TRUE(failures.empty()) << failures.size() << " unsolved, first: " << failures.front();
    }
}

}  // namespace
