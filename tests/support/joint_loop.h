#pragma once
#include <functional>

namespace testsupport {

// Closes the loop between the joint control table and the perceived joint
// angles without a server. Integrate() moves each joint commanded in the
// table by its velocity (rad/s) over one 0.02 s cycle and stores the result
// as the perceived angle (degrees) in both the world model and the parser's
// records, so a following world-model update keeps it; joints not commanded
// keep their angle. With the scenario driver:
//   scenario.Cycle([&] { ACT.ClearControl(); skill.Something(); });
//   JointLoop::Integrate();
class JointLoop
{
public:
    static constexpr double kCycleSeconds = 0.02;

    // One bare cycle: advances the world model's cycle count, clears the
    // joint table as the agent cycle does, runs `step`, integrates.
    bool Cycle(const std::function<bool()>& step);
    // Cycles until `step` returns true, at most maxCycles; returns the number
    // of cycles run (the one that returned true included), or -1.
    int RunUntil(const std::function<bool()>& step, int maxCycles);

    static void Integrate();

    // Perceived angle of a joint, degrees.
    static double Angle(int id);
    static void SetAngle(int id, double degrees);
    // Sets every perceived joint angle to 0.
    static void ZeroPose();
};

}  // namespace testsupport
