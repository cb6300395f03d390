#pragma once
// The scene the server publishes on its monitor port, kept between frames.
//
// A full frame `(<state>)(RSG 0 1)(<tree>)` replaces the scene; an update
// `(<changed state>)(RDS 0 1)(<tree>)` lists the same nodes in the same
// order and nesting, carrying `(SLT m0..m15)` only for transforms that
// moved. The ball is the transform above the mesh models/soccerball.obj; a
// robot's torso is the outer of the two transforms above its
// models/naobody0.obj mesh, whose materials name its number (matNumN) and
// side (matLeft / matRight).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/sexp.h"
#include "monitor/truth.h"

namespace realmonitor {

class Scene {
 public:
  enum class Applied { kFull, kUpdate, kError };

  // Applies one frame body. On kError the scene keeps what it had before
  // the damaged part (an update may be applied only in part); Error() says
  // why.
  Applied Apply(std::string_view frame);
  bool HasScene() const { return !nodes_.empty(); }
  // The truth as of the frames applied so far.
  void Fill(Truth& truth) const;
  const std::string& Error() const { return error_; }
  size_t NodeCount() const { return nodes_.size(); }

 private:
  using Matrix = std::array<double, 16>;  // column-major 4 x 4

  enum class Mesh { kNone, kBall, kRobot };

  struct Node {
    int parent = -1;
    bool transform = false;
    Matrix local{};
    Mesh mesh = Mesh::kNone;
    int unum = 0;
    std::string side;
    std::vector<int> children;
  };

  bool ReadState(int32_t list);
  bool BuildTree(int32_t list, int parent);
  void ReadMesh(int32_t list, Node& node);
  bool UpdateTree(int32_t list, int node);
  bool ReadMatrix(int32_t slt, Matrix& m) const;
  int TransformAbove(int node) const;
  Matrix Global(int node) const;

  SexpReader sexp_;
  std::string text_;
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  std::vector<std::string> playModes_;
  std::string error_;

  double time_ = 0;
  int half_ = 0;
  int playMode_ = -1;
  int scoreLeft_ = 0;
  int scoreRight_ = 0;
  std::string teamLeft_;
  std::string teamRight_;
};

}  // namespace realmonitor
