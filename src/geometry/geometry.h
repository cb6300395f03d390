#pragma once
// Planar field geometry: positions, sightings, lines and the constructions
// over them (line through two points, intersections, foot points).

#include <ostream>

// A field position or the difference of two positions, in metres.
class Vector {
 public:
  double Vx = 0;
  double Vy = 0;
  double Vz = 0;

  Vector() = default;
  Vector(double x, double y, double z) : Vx(x), Vy(y), Vz(z) {}

  Vector operator+(const Vector& v) const { return Vector(Vx + v.Vx, Vy + v.Vy, Vz + v.Vz); }
  Vector operator-(const Vector& v) const { return Vector(Vx - v.Vx, Vy - v.Vy, Vz - v.Vz); }
  Vector operator/(double f) const { return Vector(Vx / f, Vy / f, Vz / f); }

  double GetVx() const { return Vx; }
  double GetVy() const { return Vy; }
  double GetVz() const { return Vz; }
  void SetVz(double z) { Vz = z; }

  // Length over all three components.
  double GetMod() const;
  // Rescales to length mod; the zero vector stays zero (it has no direction).
  void SetMod(double mod);
  // Direction of (Vx, Vy) from +x towards +y in degrees, in [-180, 180).
  double GetXYAngle() const;

  static double DotMultiply(const Vector& vector1, const Vector& vector2);
  // targetPos - sourcePos.
  static Vector TwoPointMakeVector(const Vector& sourcePos, const Vector& targetPos);
  // Vector of length dDist towards ground direction dXYAngle and elevation dZAngle (degrees).
  static Vector DistAndDirectionMakeVector(double dDist, double dXYAngle, double dZAngle);
  static double square(double x) { return x * x; }
};

// "(x y z)", for console traces.
std::ostream& operator<<(std::ostream& os, const Vector& v);

// One sighting as the camera reports it: distance in metres, horizontal and
// vertical angle in degrees, stored exactly as received.
class Polar {
 public:
  double Px = 0;
  double Py = 0;
  double Pz = 0;

  Polar() = default;
  Polar(double dist, double horizontal, double vertical) : Px(dist), Py(horizontal), Pz(vertical) {}

  double GetPx() const { return Px; }
  double GetPy() const { return Py; }
  double GetPz() const { return Pz; }
};

// A line or segment: direction (not normalised), start point and end point.
class Line {
 public:
  Vector vVector;
  Vector vPoint;
  Vector vPoint2;

  Line() = default;

  Vector GetvPoint() const { return vPoint; }
  Vector GetvPoint2() const { return vPoint2; }
};

// Stateless planar constructions. Failures are flagged in the height of the
// returned Vector: 1 for parallel lines, -1 for a foot point off the segment.
class Geometry {
 public:
  Line MakeLineWithTwoVec(Vector sourcePos, Vector targetPos) const;
  // Intersection in the x-y plane; (0, 0, 1) when the lines are parallel.
  Vector GetIntersectionPoint(Line objLine1, Line objLine2) const;
  // Orthogonal projection onto the line (all three components); a line
  // without direction yields its point.
  Vector GetFootPointToLine(Vector objVec, Line objLine) const;
  // Foot point on the line, with height -1 when outside the segment's box.
  Vector GetFootPointToSegment(Vector vPoint, Line lline) const;
  // True when vPos lies in the closed x-y rectangle spanned by the two corners.
  bool IsInBetween(Vector vPos, Vector vBPos1, Vector vBPos2) const;
};

extern Geometry geometry;
