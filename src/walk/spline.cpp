/*
 * Fits a piecewise cubic with continuous slope and curvature at the inner knots. SetBreakPoints
 * stores the knots and clears the curvatures, General solves a tridiagonal system for them, and
 * GetYGivenX only reads both. New knots need another General() call: until then the zero
 * curvatures give straight lines between knots.
 */
#include "walk/spline.h"

#include <cmath>
#include <iostream>

namespace {
// Slopes above this select the natural end condition (zero curvature).
const float kNaturalSlope = 9.9e29f;
}

Spline::Spline() : m_yp1(0), m_ypn(0), m_n(0) {}

void Spline::SetBreakPoints(const float* x, const float* y, int n, float yp1, float ypn)
{
    // A count below -1 would otherwise wrap to a huge vector size in the assigns.
    if (n < 0)
        n = 0;
    m_n = n;
    m_yp1 = yp1;
    m_ypn = ypn;
    m_x.assign(n + 1, 0.0f);
    m_y.assign(n + 1, 0.0f);
    m_y2.assign(n + 1, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        m_x[i + 1] = x[i];
        m_y[i + 1] = y[i];
    }
}

bool Spline::General()
{
    const int n = m_n;
    // With fewer than two knots there is no interval to build on.
    if (n < 2)
        return false;

    const std::vector<float>& x = m_x;
    const std::vector<float>& y = m_y;
    std::vector<float>& y2 = m_y2;
    std::vector<float> u(n + 1, 0.0f);

    if (m_yp1 > kNaturalSlope)
    {
        y2[1] = 0.0f;
        u[1] = 0.0f;
    }
    else
    {
        // From here until the back substitution, y2[i] and u[i] hold the factor and offset of
        // y2[i] = factor * y2[i + 1] + offset.
        y2[1] = -0.5f;
        u[1] = (3.0f / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - m_yp1);
    }

    for (int i = 2; i <= n - 1; ++i)
    {
        const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const float p = sig * y2[i - 1] + 2.0f;
        y2[i] = (sig - 1.0f) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = static_cast<float>((6.0 * u[i] / (x[i + 1] - x[i - 1]) - static_cast<double>(sig) * u[i - 1]) / p);
    }

    float qn;
    float un;
    if (m_ypn > kNaturalSlope)
    {
        qn = 0.0f;
        un = 0.0f;
    }
    else
    {
        qn = 0.5f;
        un = (3.0f / (x[n] - x[n - 1])) * (m_ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    // Knots (0,0) and (1,1) with flat ends: u[1] = 3 and un = -3, so y2[2] = (-3 - 1.5) / 0.75 =
    // -6, and the loop below gives y2[1] = -0.5 * -6 + 3 = 6.
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1.0f);

    // Must run downward, as each row needs the finished curvature of the next knot.
    for (int k = n - 1; k >= 1; --k)
        y2[k] = y2[k] * y2[k + 1] + u[k];

    // Equal abscissae divide by zero: depending on the knot values that ends
    // in a NaN or in an infinity, and either makes the spline unusable.
    for (int i = 1; i <= n; ++i)
    {
        if (!std::isfinite(y2[i]))
            return false;
    }
    return true;
}

float Spline::GetYGivenX(float x, int der) const
{
    if (der < 0)
    {
        std::cout << "(Spline) GetYGivenX der error";
        return 0.0f;
    }
    // An empty or one-knot spline has no interval to evaluate.
    if (m_n < 2)
        return 0.0f;

    int klo = 1;
    int khi = m_n;
    // An x on an inner knot takes the interval starting there.
    while (khi - klo > 1)
    {
        const int k = (khi + klo) / 2;
        if (m_x[k] > x)
            khi = k;
        else
            klo = k;
    }

    const float h = m_x[khi] - m_x[klo];
    if (h == 0.0f)
        std::cout << "Bad x input to routine splint";

    // The weights sum to 1; at a knot the cubic terms vanish, so the curve passes through it.
    const float a = (m_x[khi] - x) / h;
    const float b = (x - m_x[klo]) / h;

    switch (der)
    {
    case 0:
        return a * m_y[klo] + b * m_y[khi] +
               ((a * a * a - a) * m_y2[klo] + (b * b * b - b) * m_y2[khi]) * (h * h) / 6.0f;
    case 1:
        return (m_y[khi] - m_y[klo]) / h - (3.0f * a * a - 1.0f) / 6.0f * h * m_y2[klo] +
               (3.0f * b * b - 1.0f) / 6.0f * h * m_y2[khi];
    case 2:
        return a * m_y2[klo] + b * m_y2[khi];
    default:
        return 0.0f;
    }
}
