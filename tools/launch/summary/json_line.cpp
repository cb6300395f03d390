/*
 * Reads a flat JSON object with a single index that moves through the line. The reading helpers
 * take it by reference and on success leave it just past what they consumed, so ParseJsonLine can
 * chain them with SkipBlanks in between. A false return may leave fields already read in out.
 */
#include "summary/json_line.h"

#include <cctype>

namespace launch {

namespace {

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted string starting at s[i]; \u escapes below 0x100 become that byte.
bool ReadString(const std::string& s, std::size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  out.clear();
  for (++i; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'u': {
        // i is at the u, so the last hex digit sits at i + 4 and must exist.
        if (i + 4 >= s.size()) return false;
        int code = 0;
        for (int k = 1; k <= 4; ++k) {
          const int d = HexDigit(s[i + k]);
          if (d < 0) return false;
          code = code * 16 + d;
        }
        if (code > 0xff) return false;
        out += static_cast<char>(code);
        i += 4;
        break;
      }
      default: out += s[i];
    }
  }
  return false;
}

// A number or a literal, as written.
bool ReadBare(const std::string& s, std::size_t& i, std::string& out) {
  const std::size_t start = i;
  while (i < s.size() && s[i] != ',' && s[i] != '}' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  // The delimiter is left for the caller; an empty value, as in {"a":}, fails.
  out = s.substr(start, i - start);
  return !out.empty();
}

}  // namespace

bool ParseJsonLine(const std::string& line, JsonFields& out) {
  out.clear();
  std::size_t i = 0;
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '{') return false;
  ++i;
  SkipBlanks(line, i);
  if (i < line.size() && line[i] == '}') {
    ++i;
  } else {
    while (true) {
      std::string key, value;
      SkipBlanks(line, i);
      if (!ReadString(line, i, key)) return false;
      SkipBlanks(line, i);
      if (i >= line.size() || line[i] != ':') return false;
      ++i;
      SkipBlanks(line, i);
      if (i < line.size() && line[i] == '"' ? !ReadString(line, i, value) : !ReadBare(line, i, value)) return false;
      // A repeated key keeps its last value.
      out[key] = value;
      SkipBlanks(line, i);
      if (i < line.size() && line[i] == ',') {
        ++i;
        continue;
      }
      if (i < line.size() && line[i] == '}') {
        ++i;
        break;
      }
      return false;
    }
  }
  SkipBlanks(line, i);
  // In {"a":{"b":1}} the first } ends the outer object, so the second is left over and the line
  // fails.
  return i == line.size();
}

}  // namespace launch
