#pragma once
// Kinematic model of the robot's legs: a tree of links below the torso,
// forward kinematics over it and the leg inverse kinematics of the walk.
//
// Units are metres and radians. Body frame: x to the robot's right, y
// forward, z up (the left hip lies at negative x). Links are indexed by
// JointID; JID_ROOT is the torso, JID_NULL means "no link".

#include <boost/shared_array.hpp>
#include <string>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/vector.h"
#include "motion/acthandle.h"

// Link indices from the torso outwards along one chain.
typedef std::vector<int> TIndex;

// One element of the link tree.
struct Link {
  std::string name = "<unnamed>";      // joint perceptor name
  std::string eff_name = "<unnamed>";  // joint effector name
  int id = 0;                          // not used
  int twin = 0;                        // not used
  int sister = 0;                      // next link with the same mother, or JID_NULL
  int child = 0;                       // first child, or JID_NULL
  int mother = 0;                      // parent, JID_NULL for the torso
  salt::Vector3f a;                    // joint axis, own frame
  salt::Vector3f b;                    // joint position relative to the mother's joint
  salt::Vector3f c;                    // body centre relative to the own joint
  float q = 0;                         // joint angle
  float dq = 0, ddq = 0, m = 0;        // not used
  salt::Vector3f p;                    // joint position, world frame
  salt::Matrix R;                      // attitude, world frame (3x3 block)
  salt::Vector3f v, w;                 // not used
};

class Nao {
 public:
  Nao();

  // Builds the leg tree from the body dimensions, runs forward kinematics
  // on the zero posture and derives NAO_A, NAO_B, NAO_Dl, NAO_Dr, NAO_E.
  void SetupLinks();

  // Takes the perceived joint angles of the world model (degrees) into the
  // links and recomputes every link pose.
  void UpdateLink();

  // Poses of link j and everything below it (children and later sisters)
  // from the mother's pose and the joint angles.
  void ForwardKinematics(int j);

  // Chain from the first link below the torso down to `to`, both included.
  TIndex FindRoute(int to);

  // Joint angles of one leg that put the foot centre at `foot` for the torso
  // at `torso` (both poses in one frame). On success the six angles stand in
  // mIKJointAngle at the leg's indices. False when the foot is out of reach
  // (nothing written) or the refinement's solver fails.
  bool IK_leg(const salt::Matrix& torso, const salt::Matrix& foot, bool left);

  // Closed-form leg solution for a hip-joint pose, the thigh and shank
  // lengths and an ankle-joint pose; false (nothing written) when the two
  // segments cannot span the hip-ankle distance.
  bool IK_leg(const salt::Matrix& hip, float A, float B, const salt::Matrix& ankle, bool left);

  // Jacobian refinement moving link `to` to the pose `target`, starting from
  // the links' current angles. False only when the solver fails.
  bool InverseKinematics(int to, const salt::Matrix& target);

  // J is 6 rows of idx.size() floats: per column the linear (rows 0-2) and
  // angular (rows 3-5) velocity of the chain's end for that joint.
  void CalcJacobian(float** J, const TIndex& idx);
  // Position (0-2) and attitude (3-5, world frame) error from now to ref.
  void CalcVWerr(float* err, const salt::Matrix& ref, const salt::Matrix& now);
  // Least-squares solution of A X = B (row x column).
  bool Solve(float* X, float** A, float* B, int row, int column);

  // Handle to the same 24 floats as mIKJointAngle (not a copy).
  boost::shared_array<float> GetIKJointAngle() { return mIKJointAngle; }

  boost::shared_array<float> mIKJointAngle;  // latest leg solution, by JointID
  boost::shared_array<Link> uLINK;           // the link tree, by JointID

  // Body dimensions (metres, kilograms). Only the relative positions, the
  // hip axis and the torso's start position enter the computations.
  float FootLength = 0.08f;
  float FootWidth = 0.16f;
  float FootHeight = 0.03f;
  float FootMass = 0.2f;
  float FootRelAnkle_X = 0.0f;
  float FootRelAnkle_Y = 0.03f;
  float FootRelAnkle_Z = -0.035f;
  float AnkleRelShank_X = 0.0f;
  float AnkleRelShank_Y = -0.01f;
  float AnkleRelShank_Z = -0.055f;
  float ShankLength = 0.08f;
  float ShankWidth = 0.07f;
  float ShankHeight = 0.11f;
  float ShankMass = 0.225f;
  float ShankRelThigh_X = 0.0f;
  float ShankRelThigh_Y = 0.005f;
  float ShankRelThigh_Z = -0.125f;
  float ThighLength = 0.07f;
  float ThighWidth = 0.07f;
  float ThighHeight = 0.14f;
  float ThighMass = 0.275f;
  float ThighRelHip2_X = 0.0f;
  float ThighRelHip2_Y = 0.01f;
  float ThighRelHip2_Z = -0.04f;
  float Hip1Axis_X = -0.7071f;
  float Hip1Axis_Y = 0.0f;
  float Hip1Axis_Z = 0.7071f;
  float Hip1RelTorso_X = 0.055f;
  float Hip1RelTorso_Y = -0.01f;
  float Hip1RelTorso_Z = -0.115f;
  float Hip2RelHip1_X = 0.0f;
  float Hip2RelHip1_Y = 0.0f;
  float Hip2RelHip1_Z = 0.0f;
  float TorsoLength = 0.1f;
  float TorsoWidth = 0.1f;
  float TorsoHeight = 0.18f;
  float TorsoMass = 1.2171f;
  float TorsoInitX = 0.0f;
  float TorsoInitY = 0.0f;
  float TorsoInitZ = 0.385f;

  // Derived by SetupLinks.
  float NAO_A = 0;        // thigh: hip-pitch joint to knee joint
  float NAO_B = 0;        // shank: knee joint to ankle-pitch joint
  salt::Vector3f NAO_Dl;  // left hip-pitch joint from the torso origin, torso frame
  salt::Vector3f NAO_Dr;  // right hip-pitch joint from the torso origin, torso frame
  salt::Vector3f NAO_E;   // ankle joint from the foot centre, foot frame
};

extern Nao gNao;
