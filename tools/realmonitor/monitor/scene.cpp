/*
 * Rebuilds a scene tree from text frames and derives the positions of the ball and the robots from
 * it. Apply parses a frame, takes over its state values, then either builds the node array anew or
 * walks the existing one in step with an update. Nodes refer to each other by index into nodes_,
 * with -1 for no parent. Fill can be called after any Apply: it finds the mesh nodes, climbs to
 * the transforms above them and multiplies the matrices down from the root.
 */
#include "monitor/scene.h"

#include <algorithm>
#include <cmath>

namespace realmonitor {

namespace {

constexpr std::string_view kBallMesh = "models/soccerball.obj";
constexpr std::string_view kRobotMesh = "models/naobody0.obj";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

Scene::Applied Scene::Apply(std::string_view frame) {
  error_.clear();
  // The reader keeps views into the text, so it works on a copy it owns.
  text_.assign(frame.data(), frame.size());
  if (!sexp_.Read(text_)) {
    error_ = "unbalanced or too deeply nested expression";
    return Applied::kError;
  }
  const std::vector<int32_t>& roots = sexp_.Roots();
  // The three roots are state, header and tree; the header is checked below through its head atom,
  // which is empty for anything but a list.
  if (roots.size() != 3 || !sexp_.At(roots[0]).list || !sexp_.At(roots[2]).list) {
    error_ = "not a state, a header and a tree";
    return Applied::kError;
  }
  const std::string_view kind = sexp_.Head(roots[1]);
  if (kind != "RSG" && kind != "RDS") {
    error_ = "neither a full scene nor an update";
    return Applied::kError;
  }
  // State is taken over before the tree is looked at, so its values stay changed even when the
  // tree then fails.
  if (!ReadState(roots[0])) return Applied::kError;

  if (kind == "RSG") {
    nodes_.clear();
    roots_.clear();
    if (!BuildTree(roots[2], -1)) {
      // A half-built tree must not remain: with nodes_ empty, later updates are refused until a
      // full scene arrives.
      nodes_.clear();
      roots_.clear();
      return Applied::kError;
    }
    return Applied::kFull;
  }
  if (nodes_.empty()) {
    error_ = "update before any full scene";
    return Applied::kError;
  }
  return UpdateTree(roots[2], -1) ? Applied::kUpdate : Applied::kError;
}

bool Scene::ReadState(int32_t list) {
  for (int32_t item = sexp_.At(list).firstChild; item >= 0; item = sexp_.At(item).next) {
    if (!sexp_.At(item).list) continue;
    const std::string_view key = sexp_.Head(item);
    const int32_t first = sexp_.At(sexp_.At(item).firstChild).next;
    if (key == "play_modes") {
      // The list is replaced whole, since play_mode is an index into it that Fill resolves to a
      // name.
      playModes_.clear();
      for (int32_t m = first; m >= 0; m = sexp_.At(m).next)
        if (!sexp_.At(m).list) playModes_.emplace_back(sexp_.At(m).atom);
      continue;
    }
    // An entry without a value, or with a list in its place, leaves the stored value alone.
    if (first < 0 || sexp_.At(first).list) continue;
    const std::string_view value = sexp_.At(first).atom;
    double number = 0;
    long integer = 0;
    if (key == "time") {
      if (AtomToDouble(value, number)) time_ = number;
    } else if (key == "half") {
      if (AtomToInt(value, integer)) half_ = static_cast<int>(integer);
    } else if (key == "play_mode") {
      // A value that does not parse or is out of range keeps the previous one; the same holds for
      // the scores.
      if (AtomToInt(value, integer) && integer >= 0 && integer < 1000) playMode_ = static_cast<int>(integer);
    } else if (key == "score_left") {
      if (AtomToInt(value, integer) && integer >= 0 && integer < 100000) scoreLeft_ = static_cast<int>(integer);
    } else if (key == "score_right") {
      if (AtomToInt(value, integer) && integer >= 0 && integer < 100000) scoreRight_ = static_cast<int>(integer);
    } else if (key == "team_left") {
      teamLeft_.assign(value.substr(0, 64));
    } else if (key == "team_right") {
      teamRight_.assign(value.substr(0, 64));
    }
  }
  return true;
}

// Reads into a local matrix and copies it only after exactly 16 numbers, so a failed read leaves m
// untouched.
bool Scene::ReadMatrix(int32_t slt, Matrix& m) const {
  int k = 0;
  Matrix read{};
  for (int32_t v = sexp_.At(sexp_.At(slt).firstChild).next; v >= 0; v = sexp_.At(v).next) {
    if (k >= 16 || sexp_.At(v).list || !AtomToDouble(sexp_.At(v).atom, read[static_cast<size_t>(k)])) return false;
    ++k;
  }
  if (k != 16) return false;
  m = read;
  return true;
}

// Shared by full scenes and updates. A load of any other model clears the mesh kind, while side
// and number stay until a material names new ones.
void Scene::ReadMesh(int32_t list, Node& node) {
  const std::string_view key = sexp_.Head(list);
  const int32_t first = sexp_.At(sexp_.At(list).firstChild).next;
  if (key == "load") {
    if (first < 0 || sexp_.At(first).list) return;
    const std::string_view model = sexp_.At(first).atom;
    if (model == kBallMesh)
      node.mesh = Mesh::kBall;
    else if (model == kRobotMesh)
      node.mesh = Mesh::kRobot;
    else
      node.mesh = Mesh::kNone;
  } else if (key == "resetMaterials") {
    for (int32_t m = first; m >= 0; m = sexp_.At(m).next) {
      if (sexp_.At(m).list) continue;
      const std::string_view name = sexp_.At(m).atom;
      long unum = 0;
      if (name == "matLeft")
        node.side = "left";
      else if (name == "matRight")
        node.side = "right";
      else if (StartsWith(name, "matNum") && AtomToInt(name.substr(6), unum) && unum >= 0 && unum < 1000)
        node.unum = static_cast<int>(unum);
    }
  }
}

// Appends nodes in depth-first order, so a parent's index is below those of its children. Nodes
// are reached by index throughout, because the recursion grows nodes_ and may move its elements.
bool Scene::BuildTree(int32_t list, int parent) {
  for (int32_t item = sexp_.At(list).firstChild; item >= 0; item = sexp_.At(item).next) {
    if (!sexp_.At(item).list || sexp_.Head(item) != "nd") continue;
    const int index = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_.back().parent = parent;
    if (parent < 0)
      roots_.push_back(index);
    else
      nodes_[static_cast<size_t>(parent)].children.push_back(index);
    const int32_t type = sexp_.At(sexp_.At(item).firstChild).next;
    if (type >= 0 && !sexp_.At(type).list && sexp_.At(type).atom == "TRF") {
      nodes_[static_cast<size_t>(index)].transform = true;
      // Starting from identity, a transform that comes without an SLT leaves the chain unchanged
      // instead of zeroing it.
      Matrix identity{};
      identity[0] = identity[5] = identity[10] = identity[15] = 1;
      nodes_[static_cast<size_t>(index)].local = identity;
    }
    for (int32_t part = sexp_.At(item).firstChild; part >= 0; part = sexp_.At(part).next) {
      if (!sexp_.At(part).list) continue;
      const std::string_view key = sexp_.Head(part);
      if (key == "SLT") {
        if (!ReadMatrix(part, nodes_[static_cast<size_t>(index)].local)) {
          error_ = "transform without 16 numbers";
          return false;
        }
      } else if (key == "load" || key == "resetMaterials") {
        ReadMesh(part, nodes_[static_cast<size_t>(index)]);
      }
    }
    // The loop above ignores nested nd lists; they become children of this node here.
    if (!BuildTree(item, index)) return false;
  }
  return true;
}

// Matches nodes purely by position: the n-th nd in the list belongs to the n-th child. Holding
// references is fine here because an update never adds nodes.
bool Scene::UpdateTree(int32_t list, int node) {
  const std::vector<int>& children = node < 0 ? roots_ : nodes_[static_cast<size_t>(node)].children;
  size_t next = 0;
  for (int32_t item = sexp_.At(list).firstChild; item >= 0; item = sexp_.At(item).next) {
    if (!sexp_.At(item).list || sexp_.Head(item) != "nd") continue;
    if (next >= children.size()) {
      error_ = "update has more nodes than the scene";
      return false;
    }
    const int index = children[next++];
    Node& target = nodes_[static_cast<size_t>(index)];
    for (int32_t part = sexp_.At(item).firstChild; part >= 0; part = sexp_.At(part).next) {
      if (!sexp_.At(part).list) continue;
      const std::string_view key = sexp_.Head(part);
      if (key == "SLT") {
        if (!ReadMatrix(part, target.local)) {
          error_ = "transform without 16 numbers";
          return false;
        }
      } else if (key == "load" || key == "resetMaterials") {
        ReadMesh(part, target);
      }
    }
    if (!UpdateTree(item, index)) return false;
  }
  // The count must agree exactly, since a missing node would mean later ones had been matched to
  // the wrong places.
  if (next != children.size()) {
    error_ = "update has fewer nodes than the scene";
    return false;
  }
  return true;
}

// Starts at the parent, so passing a transform's own index gives the next one further out; Fill
// relies on this to step from inner to outer.
int Scene::TransformAbove(int node) const {
  for (int p = nodes_[static_cast<size_t>(node)].parent; p >= 0; p = nodes_[static_cast<size_t>(p)].parent)
    if (nodes_[static_cast<size_t>(p)].transform) return p;
  return -1;
}

Scene::Matrix Scene::Global(int node) const {
  Matrix g{};
  g[0] = g[5] = g[10] = g[15] = 1;
  // Compose from the root down: collect the chain first.
  int chain[256];
  int depth = 0;
  // The reader's nesting limit of 200 keeps any chain shorter than this array.
  for (int p = node; p >= 0 && depth < 256; p = nodes_[static_cast<size_t>(p)].parent) chain[depth++] = p;
  while (depth > 0) {
    const Node& n = nodes_[static_cast<size_t>(chain[--depth])];
    if (!n.transform) continue;
    Matrix r{};
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        double s = 0;
        // Computes g times local, with the element at row r and column c stored at c * 4 + r. A
        // parent shifted by 1 along x and a local shift of 2 give 1 * 2 + 1 * 1 = 3 in element 12.
        for (int k = 0; k < 4; ++k) s += g[static_cast<size_t>(k * 4 + row)] * n.local[static_cast<size_t>(c * 4 + k)];
        r[static_cast<size_t>(c * 4 + row)] = s;
      }
    g = r;
  }
  return g;
}

void Scene::Fill(Truth& truth) const {
  truth.time = time_;
  truth.half = half_;
  truth.playModeIndex = playMode_;
  // With two known modes, index 1 gives the second name, index 5 gives the text 5, and -1 gives an
  // empty string.
  if (playMode_ >= 0 && static_cast<size_t>(playMode_) < playModes_.size())
    truth.playMode = playModes_[static_cast<size_t>(playMode_)];
  else
    truth.playMode = playMode_ < 0 ? std::string() : std::to_string(playMode_);
  truth.scoreLeft = scoreLeft_;
  truth.scoreRight = scoreRight_;
  truth.teamLeft = teamLeft_;
  truth.teamRight = teamRight_;
  truth.ballKnown = false;
  // The caller may pass the same truth for each frame, so robots of the previous one must go
  // first.
  truth.robots.clear();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    // The first ball mesh with a transform above it wins; later ones are passed over.
    if (n.mesh == Mesh::kBall && !truth.ballKnown) {
      const int t = TransformAbove(static_cast<int>(i));
      if (t < 0) continue;
      const Matrix g = Global(t);
      truth.ball[0] = g[12];
      truth.ball[1] = g[13];
      truth.ball[2] = g[14];
      truth.ballKnown = true;
    } else if (n.mesh == Mesh::kRobot && !n.side.empty()) {
      // The inner transform only turns the mesh; the outer one is the body.
      const int inner = TransformAbove(static_cast<int>(i));
      const int outer = inner < 0 ? -1 : TransformAbove(inner);
      if (outer < 0) continue;
      const Matrix g = Global(outer);
      RobotTruth r;
      r.side = n.side;
      r.unum = n.unum;
      // The columns of the matrix are read directly: 12 to 14 is the position, 8 to 10 the body's
      // z axis and 4 to 6 its y axis, both in scene coordinates.
      for (int k = 0; k < 3; ++k) {
        r.pos[k] = g[static_cast<size_t>(12 + k)];
        r.up[k] = g[static_cast<size_t>(8 + k)];
        r.fwd[k] = g[static_cast<size_t>(4 + k)];
      }
      r.upright = IsUpright(r.up);
      truth.robots.push_back(r);
    }
  }
  // Left sorts before right, then by number, so the order does not depend on where robots sit in
  // the tree.
  std::sort(truth.robots.begin(), truth.robots.end(), [](const RobotTruth& a, const RobotTruth& b) {
    if (a.side != b.side) return a.side == "left";
    return a.unum < b.unum;
  });
}

}  // namespace realmonitor
