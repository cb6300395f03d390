/*
 * Turns a player's message into a Commands value and checks texts for speaking and logging.
 * ParseCommands cuts the message into top-level parenthesised items and passes each body to
 * ReadItem, which picks a reader by the item's first word. Whatever cannot be read adds a line to
 * problems and the remaining items are still tried, except after an unbalanced parenthesis, where
 * no item boundary is left to resume from. Parsing works on views into the caller's string; what
 * is kept is copied out.
 */
#include "practice/commands.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "practice/joints.h"

namespace practice {

namespace {

// Parts of the message are read in place, without copies.
using Text = std::string_view;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Succeeds only if the whole word is one finite number: "1.5x", "nan" and "1e999" are refused. The
// output is written only on success.
bool ReadNumber(Text text, double& value) {
  if (text.empty()) return false;
  // strtod needs a terminated string; words are short.
  char shortCopy[64];
  std::string longCopy;
  const char* s = shortCopy;
  if (text.size() < sizeof shortCopy) {
    std::memcpy(shortCopy, text.data(), text.size());
    shortCopy[text.size()] = '\0';
  } else {
    longCopy.assign(text);
    s = longCopy.c_str();
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (errno != 0 || end != s + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool ReadInt(Text text, int& value) {
  // Six characters hold at most 999999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 6) return false;
  const bool negative = text[0] == '-';
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  int v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// Blank-separated words of an item body without parentheses: how many there
// are, and the first few (no item has more).
struct Words {
  static constexpr std::size_t kKept = 4;
  explicit Words(Text body) {
    std::size_t i = 0;
    while (i < body.size()) {
      while (i < body.size() && IsBlank(body[i])) ++i;
      std::size_t j = i;
      while (j < body.size() && !IsBlank(body[j])) ++j;
      if (j > i) {
        // Words past the fourth are counted but not stored, so a size check still rejects them.
        // Indexing is unchecked: test size() first.
        if (count < kKept) word[count] = body.substr(i, j - i);
        ++count;
      }
      i = j;
    }
  }
  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  Text operator[](std::size_t k) const { return word[k]; }

  Text word[kKept];
  std::size_t count = 0;
};

// Index of the parenthesis closing the one at `open`, or npos.
std::size_t MatchingClose(Text s, std::size_t open) {
  // For "(a(b)c)" from index 0 the depth runs 1, 2, 1, 0 and the result is 6. Parentheses inside a
  // say text count too.
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return i;
  }
  return Text::npos;
}

// Splits "name rest" of an item body.
void SplitHead(Text body, Text& name, Text& rest) {
  // The rest keeps its leading blank: "beam 1 2 0" gives "beam" and " 1 2 0". A parenthesis also
  // ends the name, so "init(unum 3)" splits after "init".
  std::size_t i = 0;
  while (i < body.size() && !IsBlank(body[i]) && body[i] != '(') ++i;
  name = body.substr(0, i);
  rest = body.substr(i);
}

std::string PrintableText(Text text) { return Printable(std::string(text)); }

// hasInit is set before anything is checked, so a malformed init is still seen as one, with the
// reason in problems. initValid is set only at the end, once both parts are there; they may come
// in either order.
void ReadInit(Text rest, Commands& out) {
  out.hasInit = true;
  bool haveUnum = false, haveTeam = false;
  std::size_t i = 0;
  while (i < rest.size()) {
    if (IsBlank(rest[i])) {
      ++i;
      continue;
    }
    if (rest[i] != '(') {
      out.problems.push_back("init: unexpected text");
      return;
    }
    const std::size_t close = MatchingClose(rest, i);
    if (close == Text::npos) {
      out.problems.push_back("init: unbalanced parentheses");
      return;
    }
    const Words words(rest.substr(i + 1, close - i - 1));
    i = close + 1;
    if (words.size() == 2 && words[0] == "unum") {
      if (!ReadInt(words[1], out.initUnum)) {
        out.problems.push_back("init: uniform number is not a number: " + PrintableText(words[1]));
        return;
      }
      haveUnum = true;
    } else if (words.size() == 2 && words[0] == "teamname") {
      out.initTeam = std::string(words[1]);
      haveTeam = true;
    } else {
      out.problems.push_back("init: unexpected part");
      return;
    }
  }
  if (!haveUnum || !haveTeam) {
    out.problems.push_back(std::string("init: no ") + (haveUnum ? "teamname" : "unum"));
    return;
  }
  // Words has already excluded blanks and parentheses; this catches control and non-ASCII bytes.
  for (char c : out.initTeam) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7e) {
      out.problems.push_back("init: team name has unprintable characters");
      return;
    }
  }
  out.initValid = true;
}

void ReadItem(Text body, Commands& out) {
  Text name, rest;
  SplitHead(body, name, rest);
  if (name == "say") {
    if (out.hasSay) {
      out.problems.push_back("more than one say item; the first is kept");
      return;
    }
    out.hasSay = true;
    // The text is everything after "say ", so that rule breaking texts
    // (blanks, parentheses) can be reported as such.
    out.say = rest.empty() ? std::string() : std::string(rest.substr(1));
    return;
  }
  if (name == "init") {
    ReadInit(rest, out);
    return;
  }
  const Words words(rest);
  // Only say and init, handled above, may contain nested parentheses.
  if (rest.find('(') != Text::npos) {
    out.problems.push_back("cannot read item: " + PrintableText(body));
    return;
  }
  if (name == "scene") {
    if (words.empty()) {
      out.problems.push_back("scene without a path");
      return;
    }
    out.hasScene = true;
    out.scene = std::string(words[0]);
    return;
  }
  if (name == "beam") {
    // Read into a local first, so a beam with one bad number leaves out.beam untouched.
    double v[3];
    if (words.size() != 3 || !ReadNumber(words[0], v[0]) || !ReadNumber(words[1], v[1]) ||
        !ReadNumber(words[2], v[2])) {
      out.problems.push_back("cannot read beam: " + PrintableText(body));
      return;
    }
    out.hasBeam = true;
    out.beam = {v[0], v[1], v[2]};
    return;
  }
  // With extra words, syn falls through and is reported as an unknown item.
  if (name == "syn" && words.empty()) {
    out.syn = true;
    return;
  }
  const int joint = JointByEffector(name);
  if (joint >= 0) {
    double v;
    if (words.size() != 1 || !ReadNumber(words[0], v)) {
      out.problems.push_back("cannot read joint velocity: " + PrintableText(body));
      return;
    }
    // Kept in message order and unclamped; Joints::SetVelocity applies the speed limit.
    out.joints.push_back({joint, v});
    return;
  }
  out.problems.push_back("unknown item: " + PrintableText(body));
}

}  // namespace

bool Commands::AnswersCycle() const {
  // Mixed messages count as answers: beam with he1 does, beam alone does not. So does a message
  // without any readable item, as no setup flag is set.
  const bool setupOnly = (hasScene || hasInit || hasBeam) && joints.empty() && !hasSay && !syn;
  return !setupOnly;
}

Commands ParseCommands(const std::string& text) {
  const Text message(text);
  Commands out;
  std::size_t i = 0;
  while (i < message.size()) {
    if (IsBlank(message[i])) {
      ++i;
      continue;
    }
    if (message[i] != '(') {
      // Skips to the next item, so in "x)(syn)" the stray "x)" is reported and syn is still read.
      std::size_t next = message.find('(', i);
      if (next == Text::npos) next = message.size();
      out.problems.push_back("unexpected text: " + PrintableText(message.substr(i, next - i)));
      i = next;
      continue;
    }
    const std::size_t close = MatchingClose(message, i);
    if (close == Text::npos) {
      out.problems.push_back("unbalanced parentheses: " + PrintableText(message.substr(i)));
      break;
    }
    ReadItem(message.substr(i + 1, close - i - 1), out);
    i = close + 1;
  }
  return out;
}

std::string SayProblem(const std::string& text) {
  if (text.empty()) return "empty text";
  if (text.size() > kMaxSayLength) return "longer than 20 characters";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // The blank is tested on its own because it lies inside the printable range checked last.
    if (c == ' ') return "contains a blank";
    if (c == '(' || c == ')') return "contains a parenthesis";
    if (c == '"' || c == '\'') return "contains a quote";
    if (c == '\\') return "contains a backslash";
    if (u < 0x20 || u > 0x7e) return "contains a character outside printable ASCII";
  }
  return "";
}

std::string Printable(const std::string& text, std::size_t maxLength) {
  std::string out;
  // The limit counts input bytes; escaped ones take four characters each, so the output can be
  // longer.
  for (std::size_t i = 0; i < text.size() && i < maxLength; ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (u >= 0x20 && u <= 0x7e) {
      out.push_back(text[i]);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    }
  }
  if (text.size() > maxLength) out += "...";
  return out;
}

}  // namespace practice
