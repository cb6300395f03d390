/*
 * Checks outgoing text by one scan from left to right. IsWellFormedCycleMessage picks the beam or
 * the command check by the first six characters; both lean on IsNumberText, and the command check
 * also on IsLegalSayText and the keys from JointEffectorKey. Failures with a reason go through
 * Fail, which skips the text when why is null; on success why is left untouched.
 */
#include "harness/command_text.h"

#include <cstddef>

#include "motion/acthandle.h"

namespace fuzzharness {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

bool IsEffectorKey(const std::string& key) {
  for (int i = 0; i < kJointCount; ++i)
    if (key == JointEffectorKey(i)) return true;
  return false;
}

// Reads digits from pos on; true when there was at least one.
bool Digits(const std::string& s, std::size_t& pos) {
  const std::size_t from = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return pos > from;
}

}  // namespace

bool IsLegalSayText(const std::string& text) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    // Bytes from 0x80 up fail either way: as negative values where char is signed, as values above
    // 0x7f where it is not.
    if (c <= 0x20 || c >= 0x7f || c == '(' || c == ')') return false;
  }
  return true;
}

bool IsNumberText(const std::string& s) {
  std::size_t pos = 0;
  if (pos < s.size() && s[pos] == '-') ++pos;
  if (!Digits(s, pos)) return false;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    if (!Digits(s, pos)) return false;
  }
  if (pos < s.size() && s[pos] == 'e') {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    if (!Digits(s, pos)) return false;
  }
  // Text left over makes it no number: "1.5x" stops at 3 of 4. "1." and ".5" fail earlier for want
  // of a digit.
  return pos == s.size();
}

bool IsWellFormedCommand(const std::string& cmd, std::string* why) {
  std::size_t pos = 0;
  bool said = false;
  while (pos < cmd.size()) {
    if (cmd[pos] != '(') return Fail(why, "item does not start with ( at " + std::to_string(pos));
    const std::size_t close = cmd.find(')', pos);
    if (close == std::string::npos) return Fail(why, "unclosed item at " + std::to_string(pos));
    const std::string item = cmd.substr(pos + 1, close - pos - 1);
    if (item.find('(') != std::string::npos) return Fail(why, "nested ( in item " + item);
    // Tested on the item after the say, so a second say is refused here as well.
    if (said) return Fail(why, "item after the say item: " + item);
    const std::size_t blank = item.find(' ');
    if (blank == std::string::npos) return Fail(why, "item without value: " + item);
    const std::string key = item.substr(0, blank);
    // The split is at the first blank; a second one stays in value, where both value checks refuse
    // it.
    const std::string value = item.substr(blank + 1);
    if (key == "say") {
      if (!IsLegalSayText(value)) return Fail(why, "illegal say text: " + value);
      said = true;
    } else if (!IsEffectorKey(key)) {
      return Fail(why, "unknown effector: " + key);
    } else if (!IsNumberText(value)) {
      return Fail(why, "bad velocity for " + key + ": " + value);
    }
    pos = close + 1;
  }
  return true;
}

bool IsWellFormedBeam(const std::string& msg, std::string* why) {
  const std::string head = "(beam ";
  if (msg.compare(0, head.size(), head) != 0 || msg.empty() || msg.back() != ')')
    return Fail(why, "not a beam: " + msg);
  std::string rest = msg.substr(head.size(), msg.size() - head.size() - 1);
  for (int i = 0; i < 3; ++i) {
    const std::size_t blank = rest.find(' ');
    const std::string number = rest.substr(0, blank);
    if (!IsNumberText(number)) return Fail(why, "bad beam value: " + number);
    // A blank must follow the first two numbers and not the third: "1 2" fails at i = 1, "1 2 3 4"
    // at i = 2.
    if ((i < 2) != (blank != std::string::npos)) return Fail(why, "beam needs three values: " + msg);
    if (blank != std::string::npos) rest = rest.substr(blank + 1);
  }
  return true;
}

bool IsWellFormedCycleMessage(const std::string& msg, std::string* why) {
  if (msg.compare(0, 6, "(beam ") == 0) return IsWellFormedBeam(msg, why);
  return IsWellFormedCommand(msg, why);
}

}  // namespace fuzzharness
