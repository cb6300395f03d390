#pragma once

#include "geometry/matrix.h"
#include "geometry/vector.h"
#include "walk/spline.h"

// Step trajectory of the model-based walk: from a few gait parameters it
// gives the torso pose and both foot poses at any instant of a start step,
// a normal step or an end step. Walking frame: x to the robot's right,
// y forward, z up, metres; times in seconds; foot angles in radians;
// mTurnAngle and TorsoRot_X in degrees.
//
// The swinging foot's forward position and height run through knots at
// lift-off, toe-off, mid-swing, heel-strike and landing; the hip moves on a
// third-order curve fixed by its offsets to the rear and front foot at the
// start and end of the double support.
class Trajectory
{
public:
    Trajectory();

    // Ten walk values: mDs3D.x, mDs3D.y, Tc, Td, Tm, Xed, Xsd, Hnor, Hao,
    // mTurnAngle. Ds, Lao, Ts and Te follow from them.
    void SetParams(const float* params);
    // Ten body values: Lan, Laf, Lab, Lth, Lsh, Hgs, Hge, TorsoRot_X,
    // TorsoRelHip_Z, FootOffset_X. Only the first call takes effect.
    void InitModelParams(const float* params);
    bool ModelInited() const { return mModelInit; }
    void SetTurnAngle(float Angle) { mTurnAngle = Angle; }
    float GetTc() const { return Tc; }
    float GetTd() const { return Td; }
    float GetTs() const { return Ts; }
    float GetTe() const { return Te; }

    // Builds the splines from the current parameters; false at the first
    // spline that cannot be built (the later ones keep their old knots).
    bool General();

    // Poses of a normal step, t in [k*Tc, (k+2)*Tc]; the swinging foot is
    // turned by mTurnAngle degrees clockwise seen from above.
    bool GetTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                             salt::Matrix& movefoot, bool lefthold);
    // Poses of the start step (from both feet together), t in [0, Ts].
    bool GetStartTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                  salt::Matrix& movefoot, bool lefthold);
    // Poses of the end step (back to both feet together), t in [0, Te].
    bool GetEndTrajectoryMatrix(float t, salt::Matrix& torso, salt::Matrix& holdfoot,
                                salt::Matrix& movefoot, bool lefthold);

    // Single coordinates of the normal step; 0 outside their time windows.
    float GetHipX(float t, int der);
    float GetHipZ(float t, int der);
    float GetFootX(float t, int der);
    float GetFootZ(float t, int der);
    float GetFootTheta(float t, int der);

    // Ankle and hip points of one instant into the three point matrices.
    void CalTrajectoryMatrix(float t);
    void CalStartTrajectoryMatrix(float t);
    void CalEndTrajectoryMatrix(float t);
    // Turns the three points into the torso and sole-centre poses.
    void CalWalkTrajectoryMatrix(bool lefthold);

    // Gait and body parameters (see SetParams and InitModelParams).
    int isFoward;
    bool mModelInit;
    salt::Vector3f mDs3D;
    int k;
    float Ds;
    float Tc;
    float Td;
    float Tm;
    float Qgs;
    float Qb;
    float Qf;
    float Qge;
    float Xed;
    float Xsd;
    float Hnor;
    float Lan;
    float Laf;
    float Lab;
    float Lao;
    float Lth;
    float Lsh;
    float Hgs;
    float Hge;
    float Hao;
    float Ts;
    float Te;
    float mTurnAngle;
    float TorsoRot_X;
    float TorsoRelHip_Z;
    float FootOffset_X;

    Spline foot_x;
    Spline foot_z;
    Spline foot_theta;
    Spline hip_x;  // never built: the hip's forward motion is closed-form
    Spline hip_z;
    Spline foot_start_x;
    Spline foot_start_z;
    Spline foot_start_theta;
    Spline hip_start_x;
    Spline hip_start_z;
    Spline foot_end_x;
    Spline foot_end_z;
    Spline foot_end_theta;  // never built
    Spline hip_end_x;
    Spline hip_end_z;

    salt::Matrix mHoldAnkleMatrix;
    salt::Matrix mMoveAnkleMatrix;
    salt::Matrix mHipMatrix;
    salt::Matrix mHoldFootMatrix;
    salt::Matrix mMoveFootMatrix;
    salt::Matrix mTorsoMatrix;

private:
    // Places a forward position f along the step vector at height z.
    salt::Vector3f AlongStep(float f, float z) const;
    void CopyPoses(salt::Matrix& torso, salt::Matrix& holdfoot, salt::Matrix& movefoot) const;
};
