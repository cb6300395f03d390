/*
 * Turns the text of a record file into maps of field name to value. ParseRecordLine walks a line
 * with one index that the helpers move forward, and ReadRecord collects the lines that parse.
 * EventsOf then filters the result without touching the file.
 */
#include "support/record_reader.h"

#include <cstdlib>
#include <fstream>

namespace testsupport {

namespace {

void SkipBlanks(const std::string& s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// Expects `i` on the opening quote and leaves it just past the closing one. False when the line
// ends first.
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
      out.push_back(c);
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case 'u': {
        if (i + 4 >= s.size()) return false;
        const long code = std::strtol(s.substr(i + 1, 4).c_str(), nullptr, 16);
        if (code > 0xff) return false;  // the record only escapes single bytes
        out.push_back(static_cast<char>(code));
        i += 4;
        break;
      }
      // An escaped quote, backslash or slash stands for itself.
      default: out.push_back(s[i]);
    }
  }
  return false;
}

bool ReadBare(const std::string& s, std::size_t& i, std::string& out) {
  const std::size_t start = i;
  while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ' ') ++i;
  out = s.substr(start, i - start);
  // Nothing before the comma or brace, as in {"a":}, is an error.
  return !out.empty();
}

}  // namespace

bool ParseRecordLine(const std::string& line, RecordLine& out) {
  out.clear();
  std::size_t i = 0;
  SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '{') return false;
  ++i;
  SkipBlanks(line, i);
  if (i < line.size() && line[i] == '}') return true;
  while (i < line.size()) {
    std::string key, value;
    SkipBlanks(line, i);
    if (!ReadString(line, i, key)) return false;
    SkipBlanks(line, i);
    if (i >= line.size() || line[i] != ':') return false;
    ++i;
    SkipBlanks(line, i);
    if (!(i < line.size() && line[i] == '"' ? ReadString(line, i, value) : ReadBare(line, i, value))) return false;
    // A repeated key keeps its last value.
    out[key] = value;
    SkipBlanks(line, i);
    if (i < line.size() && line[i] == ',') {
      ++i;
      // After a comma another key must follow, so {"a":1,} is refused.
      continue;
    }
    return i < line.size() && line[i] == '}';
  }
  return false;
}

std::vector<RecordLine> ReadRecord(const std::string& path) {
  std::vector<RecordLine> lines;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  RecordLine line;
  // Lines that do not parse, such as one cut short, are skipped; a file that cannot be opened
  // gives an empty list.
  while (std::getline(in, text))
    if (ParseRecordLine(text, line)) lines.push_back(line);
  return lines;
}

std::vector<RecordLine> EventsOf(const std::vector<RecordLine>& lines, const std::string& event) {
  std::vector<RecordLine> out;
  for (const auto& l : lines) {
    auto it = l.find("event");
    if (it != l.end() && it->second == event) out.push_back(l);
  }
  return out;
}

}  // namespace testsupport
