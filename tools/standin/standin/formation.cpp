#include "standin/formation.h"

namespace standin {

namespace {

// A goalie, a line of five defenders and a line of five forwards, all in the
// own half and outside the centre circle.
const Place kPlaces[11] = {
    {-10.0, 0.0, 0},  {-7.5, 4.0, 0},  {-7.5, 2.0, 0},  {-7.5, 0.0, 0},  {-7.5, -2.0, 0}, {-7.5, -4.0, 0},
    {-3.5, 4.5, 0},   {-3.5, 2.2, 0},  {-3.0, 0.0, 0},  {-3.5, -2.2, 0}, {-3.5, -4.5, 0},
};

}  // namespace

Place FormationPlace(int unum) {
  if (unum < 1 || unum > 11) return kPlaces[0];
  return kPlaces[unum - 1];
}

}  // namespace standin
