/*
 * Builds hearing test data as text: single hear items, a perceptor message around them, and the
 * goalie's broadcast. The broadcast is put together in plain form first and then coded by the
 * world model's own routine.
 */
#include "hear_items.h"

#include <sstream>

#include "worldmodel/worldmodel.h"

namespace testsupport {

std::string HearItem(const std::string& dir, const std::string& text, double time) {
  std::ostringstream os;
  os << "(hear " << time << " " << dir << " " << text << ")";
  return os.str();
}

std::string MessageWithHearing(const std::string& hearItems) {
  return "(time (now 12.34))(GS (t 0.00) (pm PlayOn))" + hearItems +
         "(GYR (n torso) (rt 0.00 0.00 0.00))";
}

std::string GoaliePlain(bool isLeft, const Vector& self, std::optional<Vector> mate2,
                        std::optional<Vector> mate3, std::optional<Vector> ball) {
  std::string s = isLeft ? "aiai1l" : "aiai1r";
  auto pair = [&s](const std::optional<Vector>& v, int n) {
    if (v) {
      // FloatToStr gets the string built so far and its result replaces it, so the call order
      // fixes the field order.
      s = WorldModel::FloatToStr(s, v->Vx, n);
      s = WorldModel::FloatToStr(s, v->Vy, n);
    } else {
      // An absent position becomes dots: 8 for a player (n = 2), 10 for the ball (n = 3).
      s += std::string(2 * (n + 2), '.');
    }
  };
  pair(self, 2);
  pair(mate2, 2);
  pair(mate3, 2);
  pair(ball, 3);
  return s;
}

std::string GoalieBroadcast(bool isLeft, const Vector& self, std::optional<Vector> mate2,
                            std::optional<Vector> mate3, std::optional<Vector> ball) {
  return WorldModel::Coding(GoaliePlain(isLeft, self, mate2, mate3, ball));
}

}  // namespace testsupport
