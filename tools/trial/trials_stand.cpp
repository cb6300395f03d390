// The robot holds its standing pose: nothing but the settling motion.
#include "motion/acthandle.h"
#include "trial.h"

namespace {

const TrialRegistration kStand{{"stand", "stand still after the settling motion",
                                [](int) { return true; }}};

}  // namespace
