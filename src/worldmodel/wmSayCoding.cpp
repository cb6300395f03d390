// The goalie's broadcast on the wire.
//
// Plain text, 40 characters: "aiai", the speaker's digit, the side letter,
// six 4-character coordinate fields and two 5-character ones. A field is
// either absent (all dots) or a sign ("+", or "0" once decoded, or "-"), an
// integer digit "0" to "?" (0 to 15, so 10 is ":") and 2 or 3 decimals.
//
// The server only passes on a spoken text of at most 20 printable characters
// without blank or parentheses; its reader also drops a text holding a quote
// (" or '), and a backslash escapes the character after it (at the end of
// a text, the closing parenthesis: the rest of the command, "(syn)" too, is
// lost). So the coded form is 20 characters of the other 89: "#", the
// speaker's digit and the side letter, then the eight fields as one
// mixed-radix integer written with 16 digits of base 89 (those characters in
// code order), most significant first, and a check digit.
// Every field is carried exactly; decoding gives back the plain text with
// "+" read as "0".
//
// The check digit matters because anybody can speak our header: an opposing
// player that replays our broadcast with a few characters replaced (as our
// own uniform 3 does to theirs) would otherwise move our ball and team-mates
// to wherever the damaged digits say.

#include <cmath>
#include <string_view>

#include "worldmodel/worldmodel.h"

namespace {

constexpr std::size_t kPlainLen = 40;
constexpr std::size_t kFieldStart = 6;
constexpr int kFieldWidth[8] = {4, 4, 4, 4, 4, 4, 5, 5};
constexpr int kIntDigits = 16;  // integer digits "0" .. "?"
constexpr int kBase = 89;       // characters a say text can carry
// Largest field radix is 1 + 2 * 16 * 1000; 3201^6 * 32001^2 < 89^16.
constexpr std::size_t kBodyLen = 16;
constexpr std::size_t kCodedLen = 3 + kBodyLen + 1;  // header, body, check digit
constexpr std::size_t kMaxSayLen = 20;

bool IsSayChar(char c) {
  return c >= 0x21 && c <= 0x7E && c != '(' && c != ')' && c != '"' && c != '\'' && c != '\\';
}

// Base-89 digit <-> character: the characters a say text can carry, in code
// order ("!", then "#" to "&", "*" to "[" and "]" to "~").
char DigitChar(int d) {
  if (d < 1) return '!';
  if (d < 5) return static_cast<char>('#' + d - 1);
  if (d < 55) return static_cast<char>('*' + d - 5);
  return static_cast<char>(']' + d - 55);
}

int CharDigit(char c) {
  if (!IsSayChar(c)) return -1;
  if (c == '!') return 0;
  if (c <= '&') return c - '#' + 1;
  if (c <= '[') return c - '*' + 5;
  return c - ']' + 55;
}

bool IsSpeaker(char c) { return c >= '0' && c <= '9'; }
bool IsSide(char c) { return c == 'l' || c == 'r'; }

int Pow10(int n) {
  int p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Values a field of this width can take: absent, or sign x integer x decimals.
int Radix(int width) { return 1 + 2 * kIntDigits * Pow10(width - 2); }

// 0 for an absent field (dots, or anything that is not a coordinate),
// otherwise 1 + (negative * 16 + integer) * 10^decimals + decimals.
int FieldValue(std::string_view f) {
  const char sign = f[0];
  if (sign != '+' && sign != '0' && sign != '-') return 0;
  const int integer = f[1] - '0';
  if (integer < 0 || integer >= kIntDigits) return 0;
  int frac = 0;
  for (std::size_t k = 2; k < f.size(); ++k) {
    if (f[k] < '0' || f[k] > '9') return 0;
    frac = frac * 10 + (f[k] - '0');
  }
  const int negative = sign == '-' ? 1 : 0;
  return 1 + (negative * kIntDigits + integer) * Pow10(static_cast<int>(f.size()) - 2) + frac;
}

void AppendField(std::string& out, int v, int width) {
  if (v == 0) {
    out.append(width, '.');
    return;
  }
  v -= 1;
  const int decimals = width - 2;
  const int frac = v % Pow10(decimals);
  v /= Pow10(decimals);
  out += v >= kIntDigits ? '-' : '0';
  out += static_cast<char>('0' + v % kIntDigits);
  for (int k = decimals - 1; k >= 0; --k) out += static_cast<char>('0' + frac / Pow10(k) % 10);
}

// A non-negative integer as little-endian base-89 digits; one digit more
// than the body can hold, so an overflow shows instead of being lost.
struct BigNum {
  int d[kBodyLen + 1] = {};
  std::size_t size = 0;
};

// n = n * radix + add; false when the number outgrows its digits.
bool MulAdd(BigNum& n, int radix, int add) {
  int carry = add;
  for (std::size_t i = 0; i < n.size; ++i) {
    const int v = n.d[i] * radix + carry;
    n.d[i] = v % kBase;
    carry = v / kBase;
  }
  while (carry > 0) {
    if (n.size == kBodyLen + 1) return false;
    n.d[n.size++] = carry % kBase;
    carry /= kBase;
  }
  return true;
}

// n = n / radix, returning the remainder.
int DivMod(BigNum& n, int radix) {
  int rem = 0;
  for (std::size_t i = n.size; i-- > 0;) {
    const int v = rem * kBase + n.d[i];
    n.d[i] = v / radix;
    rem = v % radix;
  }
  return rem;
}

// Digit sum of everything before the check digit, weighted by powers of 7.
// Every weight is prime to 89, so any single changed character is caught.
int CheckDigit(std::string_view coded) {
  int sum = 0;
  int weight = 1;
  for (std::size_t i = 0; i + 1 < kCodedLen; ++i) {
    sum = (sum + weight * CharDigit(coded[i])) % kBase;
    weight = weight * 7 % kBase;
  }
  return sum;
}

}  // namespace

std::string WorldModel::FloatToStr(std::string text, double value, int n) {
  const int scale = Pow10(n);
  // A tenth of the last digit's half unit guards the truncation below
  // against representation error (9.8 must not come out as 9.79).
  const double r = std::fabs(value) + 0.5 / (10.0 * scale);
  // Integer digits beyond "?" (15) cannot be carried on the wire; such a
  // value, or one that is not a number, is written as an absent field.
  if (!(r < kIntDigits)) return text.append(n + 2, '.');
  const int scaled = static_cast<int>(r * scale);
  text += value >= 0 ? '+' : '-';
  text += static_cast<char>('0' + scaled / scale);
  for (int k = n - 1; k >= 0; --k) text += static_cast<char>('0' + scaled / Pow10(k) % 10);
  return text;
}

std::string WorldModel::CodedHeader(int iUnum, bool bIsLeft) {
  std::string h = "#";
  h += static_cast<char>('0' + iUnum % 10);
  h += bIsLeft ? 'l' : 'r';
  return h;
}

bool WorldModel::IsSayable(const std::string& text) {
  if (text.empty() || text.size() > kMaxSayLen) return false;
  for (char c : text) {
    if (!IsSayChar(c)) return false;
  }
  return true;
}

std::string WorldModel::Coding(std::string plain) {
  std::string coded;
  CodingInto(plain, coded);
  return coded;
}

void WorldModel::CodingInto(const std::string& plain, std::string& coded) {
  coded.clear();
  if (plain.size() != kPlainLen || plain.compare(0, 4, "aiai") != 0 || !IsSpeaker(plain[4]) ||
      !IsSide(plain[5])) {
    return;
  }
  BigNum n;
  std::size_t at = kFieldStart;
  for (int width : kFieldWidth) {
    const std::string_view field(plain.data() + at, width);
    if (!MulAdd(n, Radix(width), FieldValue(field))) return;
    at += width;
  }
  if (n.size > kBodyLen) return;  // cannot happen, see kBodyLen
  coded += '#';
  coded += plain[4];
  coded += plain[5];
  for (std::size_t i = kBodyLen; i-- > 0;) coded += DigitChar(n.d[i]);
  coded += DigitChar(CheckDigit(coded));
}

std::string WorldModel::Decoding(std::string coded) {
  std::string plain;
  DecodingInto(coded, plain);
  return plain;
}

void WorldModel::DecodingInto(std::string_view coded, std::string& plain) {
  plain.clear();
  // Anything but a whole broadcast decodes to nothing heard.
  if (coded.size() != kCodedLen || coded[0] != '#' || !IsSpeaker(coded[1]) || !IsSide(coded[2])) {
    return;
  }
  for (char c : coded) {
    if (CharDigit(c) < 0) return;
  }
  if (CharDigit(coded.back()) != CheckDigit(coded)) return;  // damaged
  BigNum n;
  n.size = kBodyLen;
  for (std::size_t i = 0; i < kBodyLen; ++i) n.d[i] = CharDigit(coded[kCodedLen - 2 - i]);
  int values[8];
  for (int f = 7; f >= 0; --f) values[f] = DivMod(n, Radix(kFieldWidth[f]));
  for (std::size_t i = 0; i < n.size; ++i) {
    if (n.d[i] != 0) return;  // beyond the largest broadcast
  }
  plain += "aiai";
  plain += coded[1];
  plain += coded[2];
  for (int f = 0; f < 8; ++f) AppendField(plain, values[f], kFieldWidth[f]);
}
