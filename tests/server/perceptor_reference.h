#pragma once
// Perceptor texts written the plain way, one piece at a time with printf and
// string concatenation, as the reference for the message builder.
#include <string>
#include <vector>

#include "practice/perceptor.h"

namespace reference {

std::string SeeItem(const practice::Camera& camera, const practice::Vec3& ball,
                    const std::vector<practice::SeenBody>& bodies, practice::SensorNoise& noise, bool landmarks);
std::string PerceptorMessage(const practice::RobotReport& r);

}  // namespace reference
