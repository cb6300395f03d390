// Gait parameter sets of the model-based walk, chosen by the world model's
// iNaoWalkType.
#include <iostream>

#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

struct Gait
{
    int type;
    const char* name;  // printed when the gait is loaded
    // Lan, Laf, Lab, Lth, Lsh, Hgs, Hge, TorsoRot_X, TorsoRelHip_Z, FootOffset_X
    float model[10];
    // step x, step y, Tc, Td, Tm, Xed, Xsd, Hnor, Hao, turn angle
    float walk[10];
};

const Gait kGaits[] = {
    {0, "大步走",
     {0.035f, 0.08f, 0.08f, 0.1201f, 0.1f, 0.015f, 0.015f, -7.5f, 0.115f, 0.055f},
     {0.0f, 0.14f, 0.2f, 0.04f, 0.1f, 0.067f, 0.067f, 0.23f, 0.1f, 0.0f}},
    {1, "小步带球",
     {0.035f, 0.08f, 0.08f, 0.1201f, 0.1f, 0.015f, 0.015f, -10.0f, 0.115f, 0.055f},
     {0.0f, 0.09f, 0.07f, 0.014f, 0.035f, 0.029f, 0.038f, 0.21f, 0.12f, 0.0f}},
    {3, "da bu",
     {0.035f, 0.08f, 0.08f, 0.1201f, 0.1f, 0.015f, 0.015f, -7.5f, 0.115f, 0.055f},
     {0.0f, 0.12f, 0.18f, 0.035f, 0.06f, 0.03f, 0.055f, 0.21f, 0.08f, 0.0f}},
};

}  // namespace

void NaoWalk::SetWalkParams()
{
    for (const Gait& g : kGaits)
    {
        if (g.type != wm.iNaoWalkType)
            continue;
        std::cout << g.name << '\n';
        // The body values of the first gait ever loaded stay for good.
        mTrajectory.InitModelParams(g.model);
        mTrajectory.SetParams(g.walk);
        return;
    }
}
