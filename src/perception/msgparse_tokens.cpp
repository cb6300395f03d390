// Token readers of the perceptor parser: numbers, words and polar triples.

#include <cmath>
#include <limits>

#include "perception/msgparse.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-'; }

}  // namespace

double MsgParse::StringToFloat(const std::string& s) {
  if (s.empty()) return 0;
  double sign = 1;
  std::size_t first = 0;
  if (s[0] == '-') {
    sign = -1;
    first = 1;
  }
  std::size_t dot = s.find('.');
  if (dot == std::string::npos) dot = s.size();
  const int integerPlaces = dot > first ? static_cast<int>(dot - first) : 0;
  double place = std::pow(10.0, integerPlaces - 1);
  double sum = 0;
  for (std::size_t i = first; i < s.size(); ++i) {
    if (s[i] == '.') continue;
    sum += (s[i] - '0') * place;
    place /= 10;
  }
  return sum * sign;
}

double MsgParse::GetFloat(const std::string& msg, int& start, int& end) {
  const int len = static_cast<int>(msg.size());
  int from = start;
  while (from >= 0 && from < len) {
    const std::size_t blank = msg.find(' ', static_cast<std::size_t>(from));
    if (blank == std::string::npos) break;
    const int first = static_cast<int>(blank) + 1;
    const bool begins = first < len && (IsDigit(msg[first]) ||
                                        (msg[first] == '-' && first + 1 < len && IsDigit(msg[first + 1])));
    if (!begins) {
      from = first;
      continue;
    }
    int last = first;
    while (last + 1 < len && IsNumberChar(msg[last + 1])) ++last;
    if (last + 1 < len && (msg[last + 1] == ' ' || msg[last + 1] == ')')) {
      start = first;
      end = last;
      return StringToFloat(msg.substr(first, last - first + 1));
    }
    from = last;  // not a number of its own (e.g. "1e-05"): look further on
  }
  start = -1;
  return 0;
}

std::string MsgParse::GetString(const std::string& msg, int& start, int& end) {
  const int len = static_cast<int>(msg.size());
  int first = start;
  if (first >= 0) {
    while (first < len && (msg[first] == '(' || msg[first] == ')' || msg[first] == ' ')) ++first;
  }
  if (first < 0 || first >= len) {
    start = -1;
    return std::string();
  }
  int last = first;
  while (last < len && msg[last] != ')' && msg[last] != ' ') ++last;
  start = first;
  end = last;
  return msg.substr(first, last - first);
}

Polar MsgParse::GetPolar(const std::string& msg, int& start, int& end) {
  // Once one number is missing none can follow, so the rest stay 0.
  double values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) start = end + 1;
    values[i] = GetFloat(msg, start, end);
    if (start < 0) break;
  }
  return Polar(values[0], values[1], values[2]);
}

bool MsgParse::GetPolar(const std::string& msg, const std::string& id, Polar& out) {
  const std::size_t pos = msg.find("(" + id + " (pol");
  if (pos == std::string::npos) return false;
  int start = static_cast<int>(pos) + 7;
  int end = start - 1;
  const Polar polar = GetPolar(msg, start, end);
  if (start < 0) return false;
  out = polar;
  return true;
}

int MsgParse::TruncateToInt(double value) {
  // The int range check also rejects NaN (both comparisons are false).
  if (!(value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0)) {
    return 0;
  }
  return static_cast<int>(value);
}
