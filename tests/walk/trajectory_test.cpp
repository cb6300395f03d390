/*
 * Checks the walking trajectories, from single hip and foot coordinates up to the torso and foot
 * matrices of the start, normal and end steps. Parameters go in first, General then builds the
 * splines, and the queries read them. Start and end steps count time from 0, while a normal step
 * begins at Tc, 0.2 by default. Most expected numbers follow from the default step length of 0.1
 * and fixed offsets between ankle and sole and between hip and torso. Other tests cover the joins
 * between steps, turning, refused times and failed parameters.
 */
#include "walk/trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "geometry/gmath.h"

namespace {

const float kTol = 1e-4f;

// Compares the translation column: entry 0 is sideways, 1 forward and 2 up. The checks are
// non-fatal, so one bad pose reports all its wrong coordinates.
void ExpectPos(const salt::Matrix& m, float x, float y, float z, float tol = kTol)
{
    EXPECT_NEAR(m.El(0, 3), x, tol);
    EXPECT_NEAR(m.El(1, 3), y, tol);
    EXPECT_NEAR(m.El(2, 3), z, tol);
}

// Rotation block equals Rz(a) (a in radians).
void ExpectRotZ(const salt::Matrix& m, float a)
{
    // All nine entries are compared, so a stray pitch or roll fails as well as a wrong yaw.
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float expected[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(m.El(r, col), expected[r][col], 1e-6) << r << "," << col;
}

// Rotation block equals Rx(a) (a in radians).
void ExpectRotX(const salt::Matrix& m, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float expected[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(m.El(r, col), expected[r][col], 1e-6) << r << "," << col;
}

Trajectory Defaults()
{
    Trajectory tr;
    // The built-in parameters are enough for General; neither SetParams nor InitModelParams has to
    // come first. The check is non-fatal because this function returns a value.
    EXPECT_TRUE(tr.General());
    return tr;
}

TEST(Trajectory, DefaultTimesAndStepLength)
{
    // The times can be read before General. Ts and Te scale with Tc: 1.1 * 0.2 = 0.22 and 1.2 *
    // 0.2 = 0.24.
    Trajectory tr;
    EXPECT_FLOAT_EQ(tr.Ds, 0.1f);
    EXPECT_FLOAT_EQ(tr.GetTc(), 0.2f);
    EXPECT_FLOAT_EQ(tr.GetTd(), 0.04f);
    EXPECT_FLOAT_EQ(tr.GetTs(), 0.22f);
    EXPECT_FLOAT_EQ(tr.GetTe(), 0.24f);
    EXPECT_FALSE(tr.ModelInited());
}

// The swing foot runs through its lift-off, toe-off, mid-swing, heel-strike
// and landing knots.
TEST(Trajectory, SwingFootKnots)
{
    Trajectory tr = Defaults();
    struct Knot { float t; float x; float z; };
    // Times are Tc, Tc + Td, mid-swing, 2 Tc and 2 Tc + Td. The foot travels two step lengths,
    // from 0.1 to 0.3, because it starts one step behind the supporting foot and lands one step
    // ahead of it.
    const Knot knots[] = {
        {0.20f, 0.1f, 0.05f},
        {0.24f, 0.1085f, 0.0652f},
        {0.30f, 0.15f, 0.1f},
        {0.40f, 0.2915f, 0.0652f},
        {0.44f, 0.3f, 0.05f},
    };
    for (const Knot& k : knots)
    {
        SCOPED_TRACE(k.t);
        EXPECT_NEAR(tr.GetFootX(k.t, 0), k.x, 1e-4);
        EXPECT_NEAR(tr.GetFootZ(k.t, 0), k.z, 1e-4);
    }
    // Pitch knots: flat, toe-off -Qb, heel-strike Qf, then flat after landing.
    EXPECT_NEAR(tr.GetFootTheta(0.24f, 0), -0.2f, 1e-6);
    EXPECT_NEAR(tr.GetFootTheta(0.40f, 0), 0.2f, 1e-6);
    EXPECT_NEAR(tr.GetFootTheta(0.50f, 0), 0.0f, 1e-6);
}

TEST(Trajectory, CoordinatesAndTheirWindows)
{
    Trajectory tr = Defaults();
    struct Case { const char* what; std::function<float(float)> f; float t; float expected; };
    auto hipX = [&](float t) { return tr.GetHipX(t, 0); };
    auto hipZ = [&](float t) { return tr.GetHipZ(t, 0); };
    auto footX = [&](float t) { return tr.GetFootX(t, 0); };
    auto footZ = [&](float t) { return tr.GetFootZ(t, 0); };
    // Windows have a slack of about 1e-5: 5e-6 outside is accepted, 2e-5 outside gives 0. Hip x
    // and hip z have different windows, as time 0.21 lies inside the first and outside the second.
    // With the defaults the hip rests at 0.15 through the double support, then moves evenly to
    // 0.25, passing 0.2 at 0.32, halfway between 0.24 and 0.4.
    const Case cases[] = {
        {"hip x at step start", hipX, 0.2f, 0.15f},
        {"hip x after double support", hipX, 0.24f, 0.15f},
        {"hip x mid single support", hipX, 0.32f, 0.2f},
        {"hip x at step end", hipX, 0.4f, 0.25f},
        {"hip x ignores der", [&](float t) { return tr.GetHipX(t, 1); }, 0.4f, 0.25f},
        {"hip x before window", hipX, 0.2f - 2e-5f, 0.0f},
        {"hip x after window", hipX, 0.4f + 2e-5f, 0.0f},
        {"hip x window slack", hipX, 0.2f - 5e-6f, 0.15f},
        {"hip z", hipZ, 0.3f, 0.23f},
        {"hip z before window", hipZ, 0.21f, 0.0f},
        {"hip z after window", hipZ, 0.43f, 0.0f},
        {"foot x landed", footX, 0.44f, 0.3f},
        {"foot x plateau", footX, 0.52f, 0.3f},
        {"foot x plateau end", footX, 0.6f, 0.3f},
        {"foot x plateau der 1", [&](float t) { return tr.GetFootX(t, 1); }, 0.5f, 0.0f},
        {"foot x after window", footX, 0.6f + 2e-5f, 0.0f},
        {"foot x before window", footX, 0.2f - 2e-5f, 0.0f},
        {"foot z mid-swing", footZ, 0.3f, 0.1f},
        {"foot z plateau", footZ, 0.5f, 0.05f},
        {"foot z plateau end", footZ, 0.6f, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.f(c.t), c.expected, 1e-5) << c.what;
}

// With a non-zero R = Ds - Xed - Xsd the cubic terms act (the values of the
// long-stride gait); the curve still passes through its three defining
// positions, joins without a jump and never moves backward.
TEST(Trajectory, HipCurveWithCubicTermsKeepsItsEndPoints)
{
    Trajectory tr;
    // Here R = 0.12 - 0.055 - 0.03 = 0.035. The hip must be at 0.15 when the step starts, at 0.185
    // when the double support ends and at 0.27 when the step ends.
    const float p[10] = {0, 0.12f, 0.18f, 0.035f, 0.06f, 0.03f, 0.055f, 0.21f, 0.08f, 0};
    tr.SetParams(p);
    ASSERT_TRUE(tr.General());
    EXPECT_NEAR(tr.GetHipX(0.18f, 0), 0.12f + 0.03f, 1e-5);
    // Sampled just before and exactly at 0.18 + 0.035, so the double support piece and the single
    // support piece must both give 0.185.
    EXPECT_NEAR(tr.GetHipX(0.215f - 1e-6f, 0), 0.24f - 0.055f, 1e-5);
    EXPECT_NEAR(tr.GetHipX(0.215f, 0), 0.24f - 0.055f, 1e-5);
    EXPECT_NEAR(tr.GetHipX(0.36f, 0), 0.24f + 0.03f, 1e-5);
    float last = tr.GetHipX(0.18f, 0);
    // Ninety samples of 0.002 cover the whole step from 0.18 to 0.36; the 1e-6 allowance only
    // absorbs float rounding.
    for (int i = 1; i <= 90; ++i)
    {
        const float x = tr.GetHipX(0.18f + 0.002f * i, 0);
        EXPECT_GE(x, last - 1e-6f) << "hip moves backward at step " << i;
        last = x;
    }
}

TEST(Trajectory, NormalStepPosesAtStepStart)
{
    Trajectory tr = Defaults();
    salt::Matrix torso, hold, move;
    ASSERT_TRUE(tr.GetTrajectoryMatrix(0.2f, torso, hold, move, true));

    // Points before the sole and torso offsets.
    ExpectPos(tr.mHipMatrix, 0, 0.15f, 0.23f);
    // The supporting foot has just struck with its heel: its ankle is 0.0085 short of two step
    // lengths, 0.2 - 0.0085 = 0.1915, and raised to 0.0652.
    ExpectPos(tr.mHoldAnkleMatrix, 0, 0.1915f, 0.0652f);
    ExpectPos(tr.mMoveAnkleMatrix, 0, 0.1f, 0.05f);

    // The torso lies 0.01 ahead of the hip and 0.115 above it (0.23 + 0.115 = 0.345). The soles
    // lie 0.035 below the ankles, and each foot is 0.055 to its own side, left being negative.
    ExpectPos(torso, 0, 0.16f, 0.345f);
    ExpectPos(hold, -0.055f, 0.1915f, 0.0302f);
    ExpectPos(move, 0.055f, 0.1f, 0.015f);
    ExpectRotX(torso, salt::gDegToRad(-10.0f));
    // Both feet are expected unrotated, even though the supporting one is at heel-strike: the foot
    // pitch does not appear in these matrices.
    ExpectRotZ(hold, 0);
    ExpectRotZ(move, 0);

    // With the right foot supporting the feet change sides.
    ASSERT_TRUE(tr.GetTrajectoryMatrix(0.2f, torso, hold, move, false));
    ExpectPos(hold, 0.055f, 0.1915f, 0.0302f);
    ExpectPos(move, -0.055f, 0.1f, 0.015f);
}

TEST(Trajectory, StartStepPoses)
{
    Trajectory tr = Defaults();
    salt::Matrix torso, hold, move;
    // A start step begins with the feet side by side at forward position 0 and the hip above them.
    ASSERT_TRUE(tr.GetStartTrajectoryMatrix(0.0f, torso, hold, move, true));
    ExpectPos(tr.mHipMatrix, 0, 0, 0.23f);
    ExpectPos(tr.mHoldAnkleMatrix, 0, 0, 0.05f);
    ExpectPos(torso, 0, 0.01f, 0.345f);
    ExpectPos(hold, -0.055f, 0, 0.015f);
    ExpectPos(move, 0.055f, 0, 0.015f);

    // Mid-air at the end of the double support, heel-strike at Ts.
    ASSERT_TRUE(tr.GetStartTrajectoryMatrix(0.04f, torso, hold, move, false));
    // The forward value is read from the spline itself, so only the side and the height are
    // independent checks here.
    ExpectPos(move, -0.055f, tr.foot_start_x.GetYGivenX(0.04f, 0), 0.0652f - 0.035f);
    ASSERT_TRUE(tr.GetStartTrajectoryMatrix(0.22f, torso, hold, move, false));
    ExpectPos(tr.mHipMatrix, 0, 0.05f, 0.23f);
    // The first step covers one step length, not two, and ends at heel-strike, 0.0085 short of
    // 0.1.
    ExpectPos(move, -0.055f, 0.1f - 0.0085f, 0.0302f);
    ExpectPos(hold, 0.055f, 0, 0.015f);
}

TEST(Trajectory, EndStepBringsTheFeetTogether)
{
    Trajectory tr = Defaults();
    salt::Matrix torso, hold, move;
    testing::internal::CaptureStdout();
    // At Te the end step is complete: both feet stand at 0.1 and the torso at 0.1 + 0.01. An
    // accepted end query also prints one line, which has to be captured.
    ASSERT_TRUE(tr.GetEndTrajectoryMatrix(0.24f, torso, hold, move, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "rotate\n");
    ExpectPos(torso, 0, 0.11f, 0.345f);
    ExpectPos(hold, -0.055f, 0.1f, 0.015f);
    ExpectPos(move, 0.055f, 0.1f, 0.015f);
    // The extra torso turn of the end step is zero: only the walking pitch.
    ExpectRotX(torso, salt::gDegToRad(-10.0f));
}

// Where one step hands over to the next, the two trajectories describe the
// same body; only the frame moves, because each trajectory counts its
// positions from a different foot.
TEST(Trajectory, StepsJoinWithoutJumps)
{
    using Query = bool (Trajectory::*)(float, salt::Matrix&, salt::Matrix&, salt::Matrix&, bool);
    struct Pose { Query q; float t; bool lefthold; };
    struct Case { const char* what; Pose before; Pose after; float framesAhead; };
    // The supporting side changes in the first two cases, where a new step begins. The last keeps
    // it, because the end trajectory takes over at 0.24, when the double support of the same step
    // is over. As an example of the frame shift, the hip is at 0.05 when the start step ends and
    // at 0.15 when the normal step begins, one step length more.
    const Case cases[] = {
        {"start step into first normal step",
         {&Trajectory::GetStartTrajectoryMatrix, 0.22f, false}, {&Trajectory::GetTrajectoryMatrix, 0.2f, true}, 1},
        {"normal step into the next",
         {&Trajectory::GetTrajectoryMatrix, 0.4f, true}, {&Trajectory::GetTrajectoryMatrix, 0.2f, false}, -1},
        {"double support into end step",
         {&Trajectory::GetTrajectoryMatrix, 0.24f, false}, {&Trajectory::GetEndTrajectoryMatrix, 0.0f, false}, -1},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Trajectory tr = Defaults();
        salt::Matrix torso[2], left[2], right[2];
        const Pose poses[2] = {c.before, c.after};
        for (int i = 0; i < 2; ++i)
        {
            salt::Matrix hold, move;
            ASSERT_TRUE((tr.*poses[i].q)(poses[i].t, torso[i], hold, move, poses[i].lefthold));
            // Hold and move swap feet between steps, so poses are sorted into left and right to
            // compare the same physical foot.
            left[i] = poses[i].lefthold ? hold : move;
            right[i] = poses[i].lefthold ? move : hold;
        }
        const float dy = c.framesAhead * tr.Ds;
        // Each pointer addresses a pair, with index 0 before the handover and 1 after it.
        // Rotations are not compared.
        for (const salt::Matrix* m : {torso, left, right})
            ExpectPos(m[1], m[0].El(0, 3), m[0].El(1, 3) + dy, m[0].El(2, 3));
    }
    testing::internal::GetCapturedStdout();
}

TEST(Trajectory, SwingingFootTurnsClockwiseByTheTurnAngle)
{
    struct Case { float turn; float t; bool lefthold; };
    // The last case is after landing (0.5 > 0.44) and expects the same full angle as mid-swing, so
    // the turn is not spread over the step.
    const Case cases[] = {{4, 0.3f, true}, {-4, 0.3f, false}, {0, 0.3f, true}, {4, 0.5f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.turn);
        Trajectory tr = Defaults();
        salt::Matrix torso, hold, move, plainTorso, plainHold, plainMove;
        ASSERT_TRUE(tr.GetTrajectoryMatrix(c.t, plainTorso, plainHold, plainMove, c.lefthold));
        // The new angle acts on the next query without another General, because the splines do not
        // depend on it.
        tr.SetTurnAngle(c.turn);
        ASSERT_TRUE(tr.GetTrajectoryMatrix(c.t, torso, hold, move, c.lefthold));
        ExpectRotZ(move, salt::gDegToRad(-c.turn));
        ExpectRotZ(hold, 0);
        // Turning leaves every position alone.
        ExpectPos(move, plainMove.El(0, 3), plainMove.El(1, 3), plainMove.El(2, 3), 1e-7f);
        ExpectPos(torso, plainTorso.El(0, 3), plainTorso.El(1, 3), plainTorso.El(2, 3), 1e-7f);
    }
}

TEST(Trajectory, QueriesOutsideTheirWindowsChangeNothing)
{
    using Query = bool (Trajectory::*)(float, salt::Matrix&, salt::Matrix&, salt::Matrix&, bool);
    struct Case { const char* what; Query q; float t; bool accepted; };
    const Case cases[] = {
        {"normal just before", &Trajectory::GetTrajectoryMatrix, 0.2f - 0.001f, false},
        {"normal within slack", &Trajectory::GetTrajectoryMatrix, 0.2f - 5e-6f, true},
        {"normal at end", &Trajectory::GetTrajectoryMatrix, 0.6f, true},
        {"normal just after", &Trajectory::GetTrajectoryMatrix, 0.6f + 0.001f, false},
        {"start just before", &Trajectory::GetStartTrajectoryMatrix, -0.001f, false},
        {"start at end", &Trajectory::GetStartTrajectoryMatrix, 0.22f, true},
        {"start just after", &Trajectory::GetStartTrajectoryMatrix, 0.221f, false},
        {"end just before", &Trajectory::GetEndTrajectoryMatrix, -0.001f, false},
        {"end at end", &Trajectory::GetEndTrajectoryMatrix, 0.24f, true},
        {"end just after", &Trajectory::GetEndTrajectoryMatrix, 0.241f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Trajectory tr = Defaults();
        salt::Matrix torso, hold, move;
        // 7 is far outside any position these queries produce, so it shows whether an output was
        // written. An accepted query replaces the sideways entry of the supporting foot with
        // -0.055.
        torso.El(0, 3) = hold.El(0, 3) = move.El(0, 3) = 7.0f;
        testing::internal::CaptureStdout();
        EXPECT_EQ((tr.*c.q)(c.t, torso, hold, move, true), c.accepted);
        const std::string out = testing::internal::GetCapturedStdout();
        if (!c.accepted)
        {
            // A refused end query must also stay silent, so the window is checked before the line
            // is printed.
            EXPECT_EQ(out, "");
            EXPECT_EQ(torso.El(0, 3), 7.0f);
            EXPECT_EQ(hold.El(0, 3), 7.0f);
            EXPECT_EQ(move.El(0, 3), 7.0f);
        }
        else
        {
            EXPECT_NE(hold.El(0, 3), 7.0f);
        }
    }
}

TEST(Trajectory, WalkValuesAndDerivedTimes)
{
    Trajectory tr;
    // A step vector with a sideways part: positions lie along it.
    const float p[10] = {0.06f, 0.08f, 0.18f, 0.035f, 0.06f, 0.03f, 0.055f, 0.21f, 0.08f, 3};
    // The first two values form the step vector; its length sqrt(0.06^2 + 0.08^2) gives Ds = 0.1
    // and its direction is (0.6, 0.8).
    tr.SetParams(p);
    EXPECT_FLOAT_EQ(tr.Ds, 0.1f);
    EXPECT_FLOAT_EQ(tr.Lao, 0.05f);
    EXPECT_FLOAT_EQ(tr.GetTs(), 1.1f * 0.18f);
    EXPECT_FLOAT_EQ(tr.GetTe(), 1.2f * 0.18f);
    EXPECT_FLOAT_EQ(tr.mTurnAngle, 3);
    EXPECT_FLOAT_EQ(tr.Qb, 0.2f);  // foot angles keep their defaults
    ASSERT_TRUE(tr.General());

    salt::Matrix torso, hold, move;
    tr.SetTurnAngle(0);
    ASSERT_TRUE(tr.GetTrajectoryMatrix(0.18f, torso, hold, move, true));
    // Swing ankle at forward position Ds: one step vector, then its side offset.
    ExpectPos(move, 0.06f + 0.055f, 0.08f, 0.015f);
    // The hip is 0.13 along the step direction, which gives 0.078 sideways and 0.104 forward. The
    // torso offset of 0.01 is added straight ahead, not along the step.
    ExpectPos(torso, 0.6f * (0.1f + 0.03f), 0.8f * (0.1f + 0.03f) + 0.01f, 0.21f + 0.115f);
}

TEST(Trajectory, FirstBodyValuesWin)
{
    Trajectory tr;
    const float first[10] = {0.04f, 0.09f, 0.07f, 0.12f, 0.11f, 0.02f, 0.025f, -7.5f, 0.12f, 0.05f};
    // Differs from the first set in every entry, so even a partly applied second call would fail.
    const float second[10] = {0.035f, 0.08f, 0.08f, 0.1201f, 0.1f, 0.015f, 0.015f, -10, 0.115f, 0.055f};
    tr.InitModelParams(first);
    EXPECT_TRUE(tr.ModelInited());
    tr.InitModelParams(second);
    const float got[10] = {tr.Lan, tr.Laf, tr.Lab, tr.Lth, tr.Lsh, tr.Hgs, tr.Hge,
                           tr.TorsoRot_X, tr.TorsoRelHip_Z, tr.FootOffset_X};
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(got[i], first[i]) << i;
}

TEST(Trajectory, ZeroDoubleSupportFailsAndKeepsLaterSplines)
{
    Trajectory tr = Defaults();
    const float before = tr.GetFootX(0.3f, 0);
    // Tc stays at 0.2, so 0.3 is still a valid time for the comparison. With Td = 0 the lift-off
    // and toe-off knots share one time, which a spline refuses. After such a failure the object
    // can hold new parameters beside splines of the previous walk.
    const float p[10] = {0, 0.1f, 0.2f, 0.0f, 0.1f, 0.05f, 0.05f, 0.23f, 0.1f, 0};
    tr.SetParams(p);
    EXPECT_FALSE(tr.General());
    // The pitch spline failed first; the forward spline kept its knots.
    EXPECT_FLOAT_EQ(tr.GetFootX(0.3f, 0), before);
}

}  // namespace
