/*
 * Builds one-line JSON objects and writes them to an optional stream. JsonLine gathers the members
 * in body_ and Str adds the braces, so a line can be extended until it is passed to
 * Recorder::Write.
 */
#include "practice/record.h"

#include <cmath>
#include <cstdio>

namespace practice {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u >= 0x20 && u < 0x7f) {
      out.push_back(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    }
  }
  out.push_back('"');
  return out;
}

void JsonLine::Key(const std::string& key) {
  if (!body_.empty()) body_ += ",";
  body_ += JsonString(key) + ":";
}

JsonLine& JsonLine::Add(const std::string& key, const std::string& value) {
  Key(key);
  body_ += JsonString(value);
  return *this;
}

JsonLine& JsonLine::Add(const std::string& key, double value) {
  Key(key);
  // JSON has no way to write infinity or NaN, so these become null.
  if (!std::isfinite(value)) {
    body_ += "null";
    return *this;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", value);
  body_ += buf;
  return *this;
}

JsonLine& JsonLine::Add(const std::string& key, int value) { return Add(key, static_cast<long>(value)); }

JsonLine& JsonLine::Add(const std::string& key, long value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

// Doesn't flush; Flush decides when lines are pushed out.
void Recorder::Write(const JsonLine& line) {
  if (out_) *out_ << line.Str() << '\n';
}

void Recorder::Flush() {
  if (out_) out_->flush();
}

}  // namespace practice
