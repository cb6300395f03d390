#pragma once
// Fast building blocks of the perceptor parser. Each gives exactly the
// result of the plain operation it replaces (std::string::find, the number
// reader of MsgParse); only the cost differs.

#include <cstdint>
#include <cstring>
#include <string>

namespace textscan {

// How often a byte turns up in perceptor messages (roughly per mille, from
// captured messages with many players in view); unlisted bytes are rare.
constexpr int Commonness(char c) {
  if (c >= '0' && c <= '9') return 30;
  switch (c) {
    case ' ': return 100;
    case '.': case '(': case ')': return 50;
    case 'l': case 'o': return 25;
    case '-': return 20;
    case 'a': return 15;
    case 'p': return 14;
    case 'r': return 13;
    case 'e': return 9;
    case 't': return 7;
    case 'n': return 6;
    case 'm': case 'H': case 'J': case 'j': case 'x': return 5;
    case 'f': case 'w': return 4;
    case 'd': case 'L': return 3;
    case 'P': case 'h': case 'i': case 'B': return 2;
    case 'R': case 'G': case 'F': case 'c': case 's': return 1;
    default: return 0;
  }
}

// Index of the least common byte of key[0, n) (the first of equals): the
// one a search looks for with memchr.
constexpr int Anchor(const char* key, int n) {
  int best = 0;
  for (int k = 1; k < n; ++k) {
    if (Commonness(key[k]) < Commonness(key[best])) best = k;
  }
  return best;
}

// A search key with its anchor worked out once.
struct Key {
  const char* text;
  int n;
  int anchor;
  template <int N>
  constexpr Key(const char (&s)[N]) : text(s), n(N - 1), anchor(Anchor(s, N - 1)) {}
  constexpr Key(const char* s, int len) : text(s), n(len), anchor(Anchor(s, len)) {}
};

// First index p >= from with text[p, p + n) == key and p < limit, or -1.
// With limit = len this is std::string::find (a start past the end finds
// nothing, an empty key is found at from); a negative from finds nothing.
int Find(const char* text, int len, const Key& key, int from, int limit);

inline int Find(const std::string& text, const Key& key, int from) {
  const int len = static_cast<int>(text.size());
  return Find(text.data(), len, key, from, len);
}

// The number reader's loop for texts past the table: from character i on,
// with the place value and sum reached so far; and for more than
// kMaxPlaces integer places.
double SlowConvertFrom(const char* s, int n, int i, double place, double sum);
double SlowConvert(const char* s, int n, int first, int places);

// True when the n bytes at a and b are equal; keys are short, so a few
// word compares replace a call of memcmp.
inline bool SameBytes(const char* a, const char* b, int n) {
  if (n >= 8) {
    std::uint64_t x, y, u, v;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    std::memcpy(&u, a + n - 8, 8);
    std::memcpy(&v, b + n - 8, 8);
    if (x != y || u != v) return false;
    return n <= 16 || std::memcmp(a + 8, b + 8, static_cast<std::size_t>(n - 16)) == 0;
  }
  for (int k = 0; k < n; ++k) {
    if (a[k] != b[k]) return false;
  }
  return true;
}

// True when key stands at index p of text[0, len).
inline bool At(const char* text, int len, const Key& key, int p) {
  return p >= 0 && key.n <= len - p && SameBytes(text + p, key.text, key.n);
}

// Place values of the number reader: row n (integer places) starts at
// pow(10, n - 1) and divides by 10 per column, exactly as the reader does.
constexpr int kMaxPlaces = 22;
constexpr int kMaxDigits = 32;
extern const double (&kPlaces)[kMaxPlaces + 1][kMaxDigits];

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-'; }

// The value of the number text s[0, n), n > 0, whose first "." stands at
// dot (n when there is none), read character by character as MsgParse::
// StringToFloat describes it: the place values come from the table instead
// of a division per character.
inline double Convert(const char* s, int n, int dot) {
  double sign = 1;
  int first = 0;
  if (s[0] == '-') {
    sign = -1;
    first = 1;
  }
  const int places = dot > first ? dot - first : 0;
  if (places > kMaxPlaces) return SlowConvert(s, n, first, places) * sign;
  const double* row = kPlaces[places];
  double sum = 0;
  int k = 0;
  for (int i = first; i < n; ++i) {
    if (s[i] == '.') continue;
    if (k == kMaxDigits) return SlowConvertFrom(s, n, i, row[kMaxDigits - 1] / 10, sum) * sign;
    sum += (s[i] - '0') * row[k];
    ++k;
  }
  return sum * sign;
}

double StringToFloat(const char* s, int n);

// MsgParse::GetFloat over text[0, len); text[len] must be readable and no
// number character (the terminating zero of a std::string).
//
// The candidate is read in one pass: its integer places are summed as an
// exact integer (every partial sum the character-by-character reading makes
// there is an integer below 2^53, so it is exact as well), the decimal
// places continue with the table. Longer numbers take the table reader.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline double GetFloat(const char* text, int len, int& start, int& end) {
  constexpr int kExactPlaces = 15;
  if (start < 0 || start >= len) {
    start = -1;
    return 0;
  }
  const char* const stop = text + len;
  const char* b = text + start;
  for (;;) {
    while (*b != ' ') {
      if (++b == stop) {
        start = -1;
        return 0;
      }
    }
    const char* const first = b + 1;  // at most stop, whose byte is no number character
    const char* p = first;
    double sign = 1;
    if (*p == '-') {
      sign = -1;
      ++p;
    }
    if (!IsDigit(*p)) {
      b = first;
      if (b == stop) break;
      continue;
    }
    long long whole = 0;
    int places = 0;
    for (; IsDigit(*p) || *p == '-'; ++p, ++places) {
      if (places < kExactPlaces) whole = whole * 10 + (*p - '0');
    }
    double sum = static_cast<double>(whole);
    const char* dot = p;
    if (*p == '.' && places <= kExactPlaces && IsDigit(p[1]) && IsDigit(p[2]) && !IsNumberChar(p[3])) {
      // The server's usual two decimals.
      const double* row = kPlaces[places];
      sum += (p[1] - '0') * row[places];
      sum += (p[2] - '0') * row[places + 1];
      p += 3;
    } else if (*p == '.') {
      const double* row = kPlaces[places <= kExactPlaces ? places : 0];
      int k = places;
      for (++p; IsNumberChar(*p); ++p) {
        if (*p == '.') continue;
        if (k < kMaxDigits) sum += (*p - '0') * row[k];
        ++k;
      }
      if (k > kMaxDigits) places = kExactPlaces + 1;  // past the table: read again below
    }
    // p is one past the candidate.
    if (p < stop && (*p == ' ' || *p == ')')) {
      start = static_cast<int>(first - text);
      end = static_cast<int>(p - text) - 1;
      if (places > kExactPlaces) {
        return Convert(first, static_cast<int>(p - first), static_cast<int>(dot - first));
      }
      return sum * sign;
    }
    b = p - 1;  // not a number of its own (e.g. "1e-05"): look further on
  }
  start = -1;
  return 0;
}

}  // namespace textscan
