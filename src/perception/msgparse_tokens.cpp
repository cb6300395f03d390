// Token readers of the perceptor parser: numbers, words and polar triples.

#include <cstring>
#include <limits>

#include "perception/msgparse.h"
#include "perception/textscan.h"

// Reads tokens by handing a start/end index pair from one reader to the next. Number text goes to
// textscan, words are cut out here, and the keyed GetPolar finds its item and then runs the
// positional one. After a number, end is its last index; after a word, it is one past it. A start
// of -1 marks a failed read.
double MsgParse::StringToFloat(const std::string& s) {
  return textscan::StringToFloat(s.data(), static_cast<int>(s.size()));
}

double MsgParse::GetFloat(const std::string& msg, int& start, int& end) {
  return textscan::GetFloat(msg.data(), static_cast<int>(msg.size()), start, end);
}

std::string MsgParse::GetString(const std::string& msg, int& start, int& end) {
  return std::string(WordView(msg, start, end));
}

// The view points into msg, so it must not outlive that string or a change to it.
std::string_view MsgParse::WordView(const std::string& msg, int& start, int& end) {
  const int len = static_cast<int>(msg.size());
  int first = start;
  if (first >= 0) {
    while (first < len && (msg[first] == '(' || msg[first] == ')' || msg[first] == ' ')) ++first;
  }
  if (first < 0 || first >= len) {
    start = -1;
    return std::string_view();
  }
  // The first character is no delimiter, so the word is never empty: "(team Foo)" read from 5
  // gives start 6, end 9.
  int last = first;
  while (last < len && msg[last] != ')' && msg[last] != ' ') ++last;
  start = first;
  end = last;
  return std::string_view(msg.data() + first, static_cast<std::size_t>(last - first));
}

Polar MsgParse::GetPolar(const std::string& msg, int& start, int& end) {
  // Once one number is missing none can follow, so the rest stay 0.
  const char* const text = msg.data();
  const int len = static_cast<int>(msg.size());
  const double a = textscan::GetFloat(text, len, start, end);
  if (start < 0) return Polar(a, 0, 0);
  // end + 1 is the blank that closed this number, and the next read needs it as its leading blank.
  start = end + 1;
  const double b = textscan::GetFloat(text, len, start, end);
  if (start < 0) return Polar(a, b, 0);
  start = end + 1;
  const double c = textscan::GetFloat(text, len, start, end);
  return Polar(a, b, c);
}

bool MsgParse::GetPolar(const std::string& msg, const std::string& id, Polar& out) {
  // The key "(" + id + " (pol", built on the stack for the usual short ids.
  char buf[64];
  std::string longKey;
  const char* key = buf;
  const int n = static_cast<int>(id.size()) + 6;
  if (n <= static_cast<int>(sizeof buf)) {
    buf[0] = '(';
    std::memcpy(buf + 1, id.data(), id.size());
    std::memcpy(buf + 1 + id.size(), " (pol", 5);
  } else {
    longKey = "(" + id + " (pol";
    key = longKey.data();
  }
  const int pos = textscan::Find(msg, textscan::Key(key, n), 0);
  if (pos < 0) return false;
  // With a one-letter id this is the blank before the first number; with a longer one it lies
  // inside the key, and GetFloat skips ahead.
  int start = pos + 7;
  int end = start - 1;
  const Polar polar = GetPolar(msg, start, end);
  if (start < 0) return false;
  out = polar;
  return true;
}

// Converting an out-of-range double to int is undefined, hence the check before the cast.
int MsgParse::TruncateToInt(double value) {
  // The int range check also rejects NaN (both comparisons are false).
  if (!(value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0)) {
    return 0;
  }
  return static_cast<int>(value);
}
