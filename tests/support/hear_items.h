#pragma once
// Spoken messages as the server delivers them: hear items, and the goalie's
// broadcast built from positions.

#include <optional>
#include <string>

#include "geometry/geometry.h"

namespace testsupport {

// "(hear T D M)": dir is a direction in degrees or "self".
std::string HearItem(const std::string& dir, const std::string& text, double time = 12.34);

// A perceptor message carrying the given hear items after a time and game
// state item.
std::string MessageWithHearing(const std::string& hearItems);

// The goalie's plain broadcast (speaker "1"): its own position, then
// team-mates 2 and 3 and the ball, each absent when not given.
std::string GoaliePlain(bool isLeft, const Vector& self, std::optional<Vector> mate2,
                        std::optional<Vector> mate3, std::optional<Vector> ball);

// The same, coded as the goalie sends it.
std::string GoalieBroadcast(bool isLeft, const Vector& self, std::optional<Vector> mate2,
                            std::optional<Vector> mate3, std::optional<Vector> ball);

}  // namespace testsupport
