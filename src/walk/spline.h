#pragma once

#include <vector>

// Cubic interpolating spline through a handful of knots (x strictly
// increasing), with prescribed end slopes or natural ends. The arrays are
// indexed from 1, slot 0 is unused, as in the classic tridiagonal routines.
class Spline
{
public:
    Spline();

    // Replaces the knots with x[0..n-1], y[0..n-1] and the two end slopes.
    // A slope above 9.9e29 selects the natural condition at that end.
    // Nothing is computed until General() runs.
    void SetBreakPoints(const float* x, const float* y, int n, float yp1, float ypn);

    // Computes the second derivatives at the knots; false when one of them is
    // not finite (equal abscissae) or when there are fewer than two knots.
    bool General();

    // Value (der 0), first (1) or second (2) derivative at x; 0 for any other
    // non-negative der. Outside the knots the end cubics extrapolate.
    float GetYGivenX(float x, int der) const;

    int GetN() const { return m_n; }

private:
    std::vector<float> m_x;
    std::vector<float> m_y;
    std::vector<float> m_y2;
    float m_yp1;
    float m_ypn;
    int m_n;
};
