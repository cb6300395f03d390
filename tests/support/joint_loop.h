#pragma once
#include <functional>

namespace testsupport {

// Closes the loop between the joint control table and the perceived joint
// angles without a server: every cycle advances the world model's cycle
// count, clears the table as the agent cycle does, runs the step under test,
// then moves each commanded joint by its velocity (rad/s) over one 0.02 s
// cycle and stores the result as the world model's perceived angle (degrees)
// for the next cycle. Joints not commanded keep their angle.
class JointLoop
{
public:
    static constexpr double kCycleSeconds = 0.02;

    // Runs one cycle of `step` and returns its result.
    bool Cycle(const std::function<bool()>& step);
    // Runs cycles until `step` returns true, at most maxCycles; returns the
    // number of cycles run (including the one that returned true), or -1.
    int RunUntil(const std::function<bool()>& step, int maxCycles);

    // Perceived angle of a joint, degrees.
    static double Angle(int id);
    static void SetAngle(int id, double degrees);
    // Sets every perceived joint angle to 0.
    static void ZeroPose();
};

}  // namespace testsupport
