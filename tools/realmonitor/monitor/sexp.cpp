/*
 * Parses text in one pass into a flat node array linked by indices, and converts atoms to numbers.
 * Read keeps two parallel stacks, the open lists and the last child of each, and Add uses them to
 * hook every new node into place. Top-level nodes are listed in roots_ and are not linked through
 * next.
 */
#include "monitor/sexp.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace realmonitor {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0'; }

}  // namespace

// For (a b) the list is node 0, a is node 1 and becomes its firstChild, and b is node 2 and
// becomes the next of node 1.
int32_t SexpReader::Add(bool list, std::string_view atom) {
  const auto index = static_cast<int32_t>(nodes_.size());
  SexpNode n;
  n.list = list;
  n.atom = atom;
  nodes_.push_back(n);
  if (open_.empty()) {
    roots_.push_back(index);
  } else {
    int32_t& last = last_.back();
    if (last < 0)
      nodes_[static_cast<size_t>(open_.back())].firstChild = index;
    else
      nodes_[static_cast<size_t>(last)].next = index;
    last = index;
  }
  return index;
}

bool SexpReader::Read(std::string_view text) {
  nodes_.clear();
  roots_.clear();
  open_.clear();
  last_.clear();
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c == '(') {
      if (open_.size() >= static_cast<size_t>(kMaxDepth)) return false;
      const int32_t index = Add(true, std::string_view());
      open_.push_back(index);
      // Pushed and popped together with open_; -1 says the list has no child yet.
      last_.push_back(-1);
      ++i;
    } else if (c == ')') {
      if (open_.empty()) return false;
      open_.pop_back();
      last_.pop_back();
      ++i;
    } else if (IsSpace(c)) {
      ++i;
    } else {
      const size_t start = i;
      while (i < n && text[i] != '(' && text[i] != ')' && !IsSpace(text[i])) ++i;
      Add(false, text.substr(start, i - start));
    }
  }
  // A list still open at the end means a closing parenthesis is missing.
  return open_.empty();
}

std::string_view SexpReader::Head(int32_t i) const {
  const SexpNode& n = At(i);
  if (!n.list || n.firstChild < 0) return std::string_view();
  const SexpNode& h = At(n.firstChild);
  return h.list ? std::string_view() : h.atom;
}

int SexpReader::Count(int32_t i) const {
  int count = 0;
  for (int32_t c = At(i).firstChild; c >= 0; c = At(c).next) ++count;
  return count;
}

bool AtomToDouble(std::string_view atom, double& value) {
  if (atom.empty() || atom.size() > 64) return false;
  char buf[65];
  // The view has no terminator and strtod needs one, hence the bounded copy.
  atom.copy(buf, atom.size());
  buf[atom.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(buf, &end);
  // Refuses trailing characters as in 1.5x, and also nan, inf and overflow; value is written only
  // on success.
  if (end != buf + atom.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool AtomToInt(std::string_view atom, long& value) {
  if (atom.empty() || atom.size() > 20) return false;
  char buf[21];
  atom.copy(buf, atom.size());
  buf[atom.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(buf, &end, 10);
  // 12a stops before the end and is refused, as is a number too large for long.
  if (end != buf + atom.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

}  // namespace realmonitor
