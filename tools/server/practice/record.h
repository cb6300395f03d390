#pragma once
// The record file: one JSON object per line, for tests to read back what the
// players sent and what the server made of it.
#include <ostream>
#include <string>

namespace practice {

// Quotes a text for JSON; bytes outside printable ASCII become \u00XX so the
// original bytes can be read back.
std::string JsonString(const std::string& text);

class JsonLine {
 public:
  JsonLine& Add(const std::string& key, const std::string& value);
  JsonLine& Add(const std::string& key, const char* value) { return Add(key, std::string(value)); }
  JsonLine& Add(const std::string& key, double value);
  JsonLine& Add(const std::string& key, int value);
  JsonLine& Add(const std::string& key, long value);
  std::string Str() const { return "{" + body_ + "}"; }

 private:
  void Key(const std::string& key);
  std::string body_;
};

// Writes lines to a stream, or nowhere when there is none.
class Recorder {
 public:
  explicit Recorder(std::ostream* out = nullptr) : out_(out) {}
  void Attach(std::ostream* out) { out_ = out; }
  // Whether lines go anywhere: callers skip building lines nobody reads.
  bool On() const { return out_ != nullptr; }
  void Write(const JsonLine& line);
  void Flush();

 private:
  std::ostream* out_;
};

}  // namespace practice
