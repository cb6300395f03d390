/*
 * Builds lines and vectors from field positions and derives lengths, angles, intersections and
 * foot points from them. Angles cross the interface in degrees and are converted to radians just
 * around the trigonometric calls. A Line made from two points carries both its ends and their
 * difference, so the line constructions use start and direction, while the segment test also needs
 * the end point. Failures come back in Vz, so callers check it before using the point.
 */
#include "geometry/geometry.h"

#include "geometry/numtext.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
double DegToRad(double deg) {
  return kPi * deg / 180;
}
double RadToDeg(double rad) {
  return rad * 180 / kPi;
}
}  // namespace

Geometry geometry;

double Vector::GetMod() const {
  return std::sqrt(square(Vx) + square(Vy) + square(Vz));
}

void Vector::SetMod(double mod) {
  if (mod == 0) {
    Vx = Vy = Vz = 0;
    return;
  }
  const double m = GetMod();
  if (m == 0) return;  // no direction to scale along
  Vx = Vx / m * mod;
  Vy = Vy / m * mod;
  Vz = Vz / m * mod;
}

double Vector::GetXYAngle() const {
  if (Vx == 0) {
    if (Vy == 0) return 0;
    return Vy < 0 ? -90 : 90;
  }
  // atan covers only the right half-plane, so the left half is shifted by 180: (-1, 1) gives -45,
  // then 135.
  const double a = RadToDeg(std::atan(Vy / Vx));
  if (Vx > 0) return a;
  if (Vy > 0) return a + 180;
  if (Vy < 0) return a - 180;
  return -180;
}

double Vector::DotMultiply(const Vector& vector1, const Vector& vector2) {
  return vector1.Vx * vector2.Vx + vector1.Vy * vector2.Vy + vector1.Vz * vector2.Vz;
}

Vector Vector::TwoPointMakeVector(const Vector& sourcePos, const Vector& targetPos) {
  return targetPos - sourcePos;
}

Vector Vector::DistAndDirectionMakeVector(double dDist, double dXYAngle, double dZAngle) {
  const double a = DegToRad(dXYAngle);
  const double e = DegToRad(dZAngle);
  return Vector(std::cos(a) * (std::cos(e) * dDist), std::cos(e) * dDist * std::sin(a),
                std::sin(e) * dDist);
}

std::ostream& operator<<(std::ostream& os, const Vector& v) {
  // The fast path is taken only when the stream's formatting would give the same text; otherwise
  // the stream formats each number itself.
  if (WritesDefaultDoubles(os)) {
    // The same text in one write (the world model prints positions every cycle).
    char buf[112];
    char* p = buf;
    *p++ = '(';
    p = WriteDouble(p, v.Vx);
    *p++ = ' ';
    p = WriteDouble(p, v.Vy);
    *p++ = ' ';
    p = WriteDouble(p, v.Vz);
    *p++ = ')';
    return os.write(buf, p - buf);
  }
  return os << '(' << v.Vx << ' ' << v.Vy << ' ' << v.Vz << ')';
}

Line Geometry::MakeLineWithTwoVec(Vector sourcePos, Vector targetPos) const {
  Line line;
  line.vPoint = sourcePos;
  line.vPoint2 = targetPos;
  line.vVector = targetPos - sourcePos;
  return line;
}

Vector Geometry::GetIntersectionPoint(Line objLine1, Line objLine2) const {
  const double x1 = objLine1.vPoint.Vx, y1 = objLine1.vPoint.Vy;
  const double a1 = objLine1.vVector.Vx, b1 = objLine1.vVector.Vy;
  const double x2 = objLine2.vPoint.Vx, y2 = objLine2.vPoint.Vy;
  const double a2 = objLine2.vVector.Vx, b2 = objLine2.vVector.Vy;
  // Cross product of the directions, zero also when either has no x-y extent. Directions (1, 0)
  // and (0, 1) give d = -1.
  const double d = a2 * b1 - b2 * a1;
  if (d == 0) return Vector(0, 0, 1);
  const double x = (a2 * b1 * x1 - b2 * a1 * x2 - (a2 * a1) * (y1 - y2)) / d;
  const double y = (b2 * b1 * (x1 - x2) + a2 * b1 * y2 - b2 * a1 * y1) / d;
  return Vector(x, y, 0);
}

Vector Geometry::GetFootPointToLine(Vector objVec, Line objLine) const {
  const Vector w = objVec - objLine.vPoint;
  const Vector v = objLine.vVector;
  const double len = v.GetMod();
  if (len == 0) return objLine.vPoint;  // no direction: the point is all we have
  // Signed distance along the line; the second division by len below normalises v. With w = (3, 2,
  // 0) and v = (0, 4, 0), t is 2 and the offset (0, 2, 0).
  const double t = Vector::DotMultiply(w, v) / len;
  return Vector(objLine.vPoint.Vx + v.Vx * t / len, objLine.vPoint.Vy + v.Vy * t / len,
                objLine.vPoint.Vz + v.Vz * t / len);
}

Vector Geometry::GetFootPointToSegment(Vector vPoint, Line lline) const {
  Vector f = GetFootPointToLine(vPoint, lline);
  if (IsInBetween(f, lline.vPoint, lline.vPoint2)) return f;
  f.SetVz(-1);
  return f;
}

bool Geometry::IsInBetween(Vector vPos, Vector vBPos1, Vector vBPos2) const {
  // The product is negative only outside the two bounds, whichever corner is larger: bounds 5 and
  // 1 give 4 for 3, but -5 for 6.
  if ((vBPos1.Vx - vPos.Vx) * (vPos.Vx - vBPos2.Vx) < 0) return false;
  return (vBPos1.Vy - vPos.Vy) * (vPos.Vy - vBPos2.Vy) >= 0;
}
