#pragma once
// Where each uniform of the stand-in team beams to, in the team's own frame
// (own goal at x = -10.5, facing the opponent goal).
namespace standin {

struct Place {
  double x, y, angle;
};

// Uniform numbers 1 to 11; anything else gets the goalie's place.
Place FormationPlace(int unum);

}  // namespace standin
