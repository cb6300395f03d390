#include "walk/trajectory.h"

#include <cmath>
#include <initializer_list>
#include <iostream>

#include "geometry/gmath.h"

namespace {

// Time windows of the queries are widened by this much at both ends, so a
// time computed from a cycle count that lands on a bound still counts.
const float kTimeSlack = 1e-5f;

bool InWindow(float t, float from, float to)
{
    return t >= from - kTimeSlack && t <= to + kTimeSlack;
}

// Knots with flat ends; false when the spline cannot be built.
bool BuildFlat(Spline& s, std::initializer_list<float> x, std::initializer_list<float> y)
{
    s.SetBreakPoints(x.begin(), y.begin(), static_cast<int>(x.size()), 0.0f, 0.0f);
    return s.General();
}

}  // namespace

Trajectory::Trajectory()
    : isFoward(1),
      mModelInit(false),
      mDs3D(0.0f, 0.1f, 0.0f),
      k(1),
      Ds(0.1f),
      Tc(0.2f),
      Td(0.2f * Tc),
      Tm(0.5f * Tc),
      Qgs(0.0f),
      Qb(0.2f),
      Qf(0.2f),
      Qge(0.0f),
      Xed(0.5f * Ds),
      Xsd(0.5f * Ds),
      Hnor(0.23f),
      Lan(0.035f),
      Laf(0.08f),
      Lab(0.08f),
      Lao(0.5f * Ds),
      Lth(0.1201f),
      Lsh(0.1f),
      Hgs(0.015f),
      Hge(0.015f),
      Hao(0.1f),
      Ts(1.1f * Tc),
      Te(1.2f * Tc),
      mTurnAngle(0.0f),
      TorsoRot_X(-10.0f),
      TorsoRelHip_Z(0.115f),
      FootOffset_X(0.055f)
{
    mHoldAnkleMatrix.Identity();
    mMoveAnkleMatrix.Identity();
    mHipMatrix.Identity();
    mHoldFootMatrix.Identity();
    mMoveFootMatrix.Identity();
    mTorsoMatrix.Identity();
}

void Trajectory::SetParams(const float* params)
{
    mDs3D = salt::Vector3f(params[0], params[1], 0.0f);
    Tc = params[2];
    Td = params[3];
    Tm = params[4];
    Xed = params[5];
    Xsd = params[6];
    Hnor = params[7];
    Hao = params[8];
    mTurnAngle = params[9];

    Ds = salt::Vector2f(mDs3D.x(), mDs3D.y()).Length();
    Lao = 0.5f * Ds;
    Ts = 1.1f * Tc;
    Te = 1.2f * Tc;
}

void Trajectory::InitModelParams(const float* params)
{
    if (mModelInit)
        return;
    Lan = params[0];
    Laf = params[1];
    Lab = params[2];
    Lth = params[3];
    Lsh = params[4];
    Hgs = params[5];
    Hge = params[6];
    TorsoRot_X = params[7];
    TorsoRelHip_Z = params[8];
    FootOffset_X = params[9];
    mModelInit = true;
}

bool Trajectory::General()
{
    const float kTc = k * Tc;
    const float k1Tc = (k + 1) * Tc;
    const float kDs = k * Ds;
    const float k2Ds = (k + 2) * Ds;

    // Ankle forward travel and height at toe-off and heel-strike, from the
    // foot rolling over its toe or heel by Qb or Qf.
    const float toeOffX = Lan * std::sin(Qb) + Laf * (1.0f - std::cos(Qb));
    const float heelStrikeX = Lan * std::sin(Qf) + Lab * (1.0f - std::cos(Qf));
    const float toeOffZ = Hgs + Laf * std::sin(Qb) + Lan * std::cos(Qb);
    const float heelStrikeZ = Hge + Lab * std::sin(Qf) + Lan * std::cos(Qf);

    return BuildFlat(foot_theta, {kTc, kTc + Td, k1Tc, k1Tc + Td}, {Qgs, -Qb, Qf, -Qge}) &&
           BuildFlat(foot_x, {kTc, kTc + Td, kTc + Tm, k1Tc, k1Tc + Td},
                     {kDs, kDs + toeOffX, kDs + Lao, k2Ds - heelStrikeX, k2Ds}) &&
           BuildFlat(foot_z, {kTc, kTc + Td, kTc + Tm, k1Tc, k1Tc + Td},
                     {Lan + Hgs, toeOffZ, Hao, heelStrikeZ, Lan + Hge}) &&
           BuildFlat(hip_z, {kTc + Td / 2, kTc + (Tc - Td) / 2, k1Tc + Td / 2}, {Hnor, Hnor, Hnor}) &&
           BuildFlat(foot_start_theta, {0.0f, Ts}, {0.0f, Qf}) &&
           BuildFlat(foot_start_x, {0.0f, Ts}, {0.0f, Ds - heelStrikeX}) &&
           BuildFlat(foot_start_z, {0.0f, Td, Ts}, {Lan + Hgs, toeOffZ, heelStrikeZ}) &&
           BuildFlat(hip_start_x, {0.0f, Ts}, {0.0f, Xed}) &&
           BuildFlat(hip_start_z, {0.0f, Td / 2, Ts}, {Hnor, Hnor, Hnor}) &&
           BuildFlat(foot_end_x, {0.0f, Te}, {toeOffX, Ds}) &&
           BuildFlat(foot_end_z, {0.0f, Te}, {toeOffZ, Lan + Hge}) &&
           BuildFlat(hip_end_x, {0.0f, Te}, {Ds - Xsd, Ds}) &&
           BuildFlat(hip_end_z, {0.0f, Td / 2, Te}, {Hnor, Hnor, Hnor});
}

float Trajectory::GetHipX(float t, int /*der*/)
{
    if (!InWindow(t, k * Tc, (k + 1) * Tc))
        return 0.0f;

    const float e = t - k * Tc;
    const float Tw = Tc - Td;
    const float R = Ds - Xed - Xsd;
    if (e < Td)
    {
        // Double support: from Xed ahead of the rear foot to Xsd behind the front one.
        const float a = Td - e;
        return k * Ds + Xed * a / Td + (Ds - Xsd) * e / Td +
               R / (Td * Td * Tw) * (a * a * a - e * e * e - a * Td * Td + e * Td * Td);
    }
    // Single support: on to Xed ahead of the supporting foot.
    const float a = Tc - e;
    const float b = e - Td;
    return k * Ds + (Ds - Xsd) * a / Tw + (Ds + Xed) * b / Tw +
           R / (Tw * Tw * Td) * (b * b * b - a * a * a + a * Tw * Tw - b * Tw * Tw);
}

float Trajectory::GetHipZ(float t, int der)
{
    if (!InWindow(t, k * Tc + Td / 2, (k + 1) * Tc + Td / 2))
        return 0.0f;
    return hip_z.GetYGivenX(t, der);
}

float Trajectory::GetFootX(float t, int der)
{
    if (!InWindow(t, k * Tc, (k + 2) * Tc))
        return 0.0f;
    if (t < (k + 1) * Tc + Td)
        return foot_x.GetYGivenX(t, der);
    return der == 0 ? (k + 2) * Ds : 0.0f;
}

float Trajectory::GetFootZ(float t, int der)
{
    if (!InWindow(t, k * Tc, (k + 2) * Tc))
        return 0.0f;
    if (t < (k + 1) * Tc + Td)
        return foot_z.GetYGivenX(t, der);
    return der == 0 ? Lan + Hge : 0.0f;
}

float Trajectory::GetFootTheta(float t, int der)
{
    if (!InWindow(t, k * Tc, (k + 2) * Tc))
        return 0.0f;
    if (t < (k + 1) * Tc + Td)
        return foot_theta.GetYGivenX(t, der);
    return der == 0 ? -Qge : 0.0f;
}

salt::Vector3f Trajectory::AlongStep(float f, float z) const
{
    salt::Vector3f p = mDs3D * (f / Ds);
    p.z() = z;
    return p;
}

void Trajectory::CalTrajectoryMatrix(float t)
{
    const float kTc = k * Tc;
    const float k1Tc = (k + 1) * Tc;

    // The hip curve covers one step; the second half of the window repeats
    // it one step further on.
    float hipX = t < k1Tc ? GetHipX(t, 0) : GetHipX(t - Tc, 0) + Ds;
    hipX *= isFoward;

    float hipZ;
    if (t < kTc + Td / 2)
        hipZ = GetHipZ(t + Tc, 0);
    else if (t < k1Tc + Td / 2)
        hipZ = GetHipZ(t, 0);
    else
        hipZ = GetHipZ(t - Tc, 0);

    float moveX;
    float moveZ;
    if (t < k1Tc + Td)
    {
        moveX = GetFootX(t, 0) * isFoward;
        moveZ = GetFootZ(t, 0);
    }
    else
    {
        moveX = isFoward * (k + 2) * Ds;
        moveZ = Lan + Hge;
    }

    // The supporting foot is the swing of the step before (or after), one
    // step length behind (or ahead).
    float holdX;
    float holdZ;
    if (t < k1Tc)
    {
        holdX = (GetFootX(t + Tc, 0) - Ds) * isFoward;
        holdZ = GetFootZ(t + Tc, 0);
    }
    else
    {
        holdX = (GetFootX(t - Tc, 0) + Ds) * isFoward;
        holdZ = GetFootZ(t - Tc, 0);
    }

    mHipMatrix.Pos() = AlongStep(hipX, hipZ);
    mHoldAnkleMatrix.Pos() = AlongStep(holdX, holdZ);
    mMoveAnkleMatrix.Pos() = AlongStep(moveX, moveZ);
}

void Trajectory::CalStartTrajectoryMatrix(float t)
{
    if (t < 0.0f || t > Ts)
        return;
    mHipMatrix.Pos() = AlongStep(hip_start_x.GetYGivenX(t, 0), hip_start_z.GetYGivenX(t, 0));
    mHoldAnkleMatrix.Pos() = AlongStep(0.0f, Lan + Hge);
    mMoveAnkleMatrix.Pos() = AlongStep(foot_start_x.GetYGivenX(t, 0), foot_start_z.GetYGivenX(t, 0));
}

void Trajectory::CalEndTrajectoryMatrix(float t)
{
    mHipMatrix.Pos() = AlongStep(hip_end_x.GetYGivenX(t, 0), hip_end_z.GetYGivenX(t, 0));
    mHoldAnkleMatrix.Pos() = AlongStep(Ds, Lan + Hge);
    mMoveAnkleMatrix.Pos() = AlongStep(foot_end_x.GetYGivenX(t, 0), foot_end_z.GetYGivenX(t, 0));
}

void Trajectory::CalWalkTrajectoryMatrix(bool lefthold)
{
    // The torso origin sits above the hip point and slightly ahead of it.
    mTorsoMatrix = mHipMatrix;
    mTorsoMatrix.Pos().y() += 0.01f;
    mTorsoMatrix.Pos().z() += TorsoRelHip_Z;
    mTorsoMatrix.RotateX(salt::gDegToRad(TorsoRot_X));

    // Each foot lies FootOffset_X to its own side of the walking line (the
    // left one at negative x); the poses are the sole centres.
    const float off = lefthold ? FootOffset_X : -FootOffset_X;
    mHoldFootMatrix = mHoldAnkleMatrix;
    mHoldFootMatrix.Pos().x() -= off;
    mHoldFootMatrix.Pos().z() -= Lan;
    mMoveFootMatrix = mMoveAnkleMatrix;
    mMoveFootMatrix.Pos().x() += off;
    mMoveFootMatrix.Pos().z() -= Lan;
}

void Trajectory::CopyPoses(salt::Matrix& torso, salt::Matrix& holdfoot, salt::Matrix& movefoot) const
{
    torso = mTorsoMatrix;
    movefoot = mMoveFootMatrix;
    holdfoot = mHoldFootMatrix;
}

bool Trajectory::GetTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                     salt::Matrix& movefoot, bool lefthold)
{
    if (!InWindow(t, k * Tc, (k + 2) * Tc))
        return false;
    CalTrajectoryMatrix(t);
    CalWalkTrajectoryMatrix(lefthold);
    CopyPoses(torso, holdfoot, movefoot);
    // Turning happens by setting the swinging foot down turned; the
    // supporting foot keeps the torso's heading.
    movefoot.RotateZ(salt::gDegToRad(-mTurnAngle));
    return true;
}

bool Trajectory::GetStartTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                          salt::Matrix& movefoot, bool lefthold)
{
    if (!InWindow(t, 0.0f, Ts))
        return false;
    CalStartTrajectoryMatrix(t);
    CalWalkTrajectoryMatrix(lefthold);
    CopyPoses(torso, holdfoot, movefoot);
    return true;
}

bool Trajectory::GetEndTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                        salt::Matrix& movefoot, bool lefthold)
{
    if (!InWindow(t, 0.0f, Te))
        return false;
    CalEndTrajectoryMatrix(t);
    CalWalkTrajectoryMatrix(lefthold);
    CopyPoses(torso, holdfoot, movefoot);
    std::cout << "rotate\n";
    // The torso pitch of the end step is given in whole degrees, and the
    // integer conversion of 6 degrees yields 0 rad: the torso keeps the
    // attitude set above.
    torso.RotateX(salt::gDegToRad(6));
    return true;
}
