#pragma once
// A small s-expression reader for monitor frames. Atoms and lists are kept
// in one flat array of views into the frame's text, so a reader reused for
// frame after frame stops allocating once its array is large enough.
// Malformed text (unbalanced parentheses, nesting too deep) is reported as
// an error, never read past.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace realmonitor {

struct SexpNode {
  bool list = false;
  std::string_view atom;       // the atom's text (empty for a list)
  int32_t firstChild = -1;     // lists: index of the first element
  int32_t next = -1;           // index of the next sibling
};

class SexpReader {
 public:
  // Reads every top-level expression of `text` (which must outlive the
  // nodes). False when the text is not well formed.
  bool Read(std::string_view text);
  const std::vector<SexpNode>& Nodes() const { return nodes_; }
  // Top-level expressions, in order.
  const std::vector<int32_t>& Roots() const { return roots_; }

  const SexpNode& At(int32_t i) const { return nodes_[static_cast<size_t>(i)]; }
  // The first element of list `i` if it is an atom; empty otherwise.
  std::string_view Head(int32_t i) const;
  // Number of elements of list `i`.
  int Count(int32_t i) const;

  static constexpr int kMaxDepth = 200;

 private:
  int32_t Add(bool list, std::string_view atom);
  std::vector<SexpNode> nodes_;
  std::vector<int32_t> roots_;
  std::vector<int32_t> open_;   // lists being read
  std::vector<int32_t> last_;   // last child added to each open list
};

// Reads a number from an atom; false when it is not wholly a finite number.
bool AtomToDouble(std::string_view atom, double& value);
bool AtomToInt(std::string_view atom, long& value);

}  // namespace realmonitor
