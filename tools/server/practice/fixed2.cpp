#include "practice/fixed2.h"

#include <charconv>
#include <cmath>

namespace practice {

namespace {

// The general path: to_chars with a precision formats as printf does.
void AppendExact(std::string& out, double v) {
  char buf[400];  // the longest finite double in fixed notation fits
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr);
}

}  // namespace

void AppendFixed2(std::string& out, double v) {
  // The hundredths are v * 100 rounded to the nearest integer. The product
  // in doubles is off from the exact one by at most 2^-53 of itself (below
  // 1e-7 under 1e9), so it rounds the same way unless it lies within 1e-6 of
  // a half: those rare cases, and huge or non-finite values, take the
  // general path.
  const double scaled = std::fabs(v) * 100;
  if (!(scaled < 1e9)) return AppendExact(out, v);
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-6) return AppendExact(out, v);
  const auto hundredths = static_cast<unsigned long>(whole) + (fraction > 0.5 ? 1 : 0);
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  *--p = static_cast<char>('0' + hundredths % 10);
  *--p = static_cast<char>('0' + hundredths / 10 % 10);
  *--p = '.';
  unsigned long units = hundredths / 100;
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  // printf keeps the sign of values that round to zero, and of -0.
  if (std::signbit(v)) *--p = '-';
  out.append(p, static_cast<std::size_t>(end - p));
}

std::string Fixed2(double v) {
  std::string out;
  AppendFixed2(out, v);
  return out;
}

}  // namespace practice
