#include "perception/textscan.h"

#include <cmath>
#include <cstring>

namespace textscan {

namespace {

// 10^(n - 1) for n integer places, built from exact products (every power
// up to 10^22 is a double exactly), then the reader's division per place.
struct PlaceTable {
  double place[kMaxPlaces + 1][kMaxDigits] = {};
  constexpr PlaceTable() {
    double first = 0.1;  // n = 0: the reader's pow(10, -1)
    for (int n = 0; n <= kMaxPlaces; ++n) {
      double p = first;
      for (int k = 0; k < kMaxDigits; ++k) {
        place[n][k] = p;
        p /= 10;
      }
      first = n == 0 ? 1.0 : first * 10;
    }
  }
};

constexpr PlaceTable kTable;

}  // namespace

const double (&kPlaces)[kMaxPlaces + 1][kMaxDigits] = kTable.place;

int Find(const char* text, int len, const Key& key, int from, int limit) {
  const int n = key.n;
  if (from < 0 || from > len) return -1;
  if (n == 0) return from < limit || from == len ? from : -1;
  if (limit > len - n + 1) limit = len - n + 1;  // last start that leaves room for the key, + 1
  if (from >= limit) return -1;
  const int a = key.anchor;
  const char c = key.text[a];
  const char* p = text + from + a;
  const char* const last = text + limit - 1 + a;
  // Most keys are looked for just ahead: a few bytes by hand before memchr.
  for (const char* near = p + 16; p <= last && p < near; ++p) {
    if (*p == c && SameBytes(p - a, key.text, n)) return static_cast<int>(p - a - text);
  }
  while (p <= last) {
    p = static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(last - p + 1)));
    if (p == nullptr) return -1;
    if (SameBytes(p - a, key.text, n)) return static_cast<int>(p - a - text);
    ++p;
  }
  return -1;
}

double SlowConvertFrom(const char* s, int n, int i, double place, double sum) {
  for (; i < n; ++i) {
    if (s[i] == '.') continue;
    sum += (s[i] - '0') * place;
    place /= 10;
  }
  return sum;
}

double SlowConvert(const char* s, int n, int first, int places) {
  return SlowConvertFrom(s, n, first, std::pow(10.0, places - 1), 0);
}

double StringToFloat(const char* s, int n) {
  if (n <= 0) return 0;
  const void* dotAt = std::memchr(s, '.', static_cast<std::size_t>(n));
  return Convert(s, n, dotAt ? static_cast<int>(static_cast<const char*>(dotAt) - s) : n);
}

}  // namespace textscan
