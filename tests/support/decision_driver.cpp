/*
 * Puts the decision code under a hook that logs each request and then answers it from a table, or
 * lets the real skill or motion run. The constructor connects the agent's link to a loopback peer,
 * so real beams arrive somewhere they can be read. Each cycle empties the records, runs the
 * decision inside the scene and then drains the frames that reached the peer.
 */
#include "decision_driver.h"

#include <gtest/gtest.h>

#include "motion/acthandle.h"
#include "runtime/connection.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

namespace {

bool IsReset(const std::string& name) { return name == "skill.ClearAll" || name == "ACT.ClearAll"; }

bool RunsRealByDefault(const std::string& name) {
  return IsReset(name) || name == "ACT.Beam" || name == "ACT.BeamAfterDelay";
}

}  // namespace

DecisionDriver::DecisionDriver(int unum, bool isLeft)
    : scene(unum, isLeft), peer_(new LoopbackPeer) {
  scene.updateWorld = false;
  scene.SetPlayMode("BeforeKickOff");
  wm.SetLanded();  // the robot stands on the field, its legs free to move
  connection.SetHostIP("127.0.0.1");
  connection.SetHostPort(peer_->Port());
  EXPECT_TRUE(connection.Connect());
  EXPECT_TRUE(peer_->Accept());
  SetDecisionCallHook([this](const DecisionCall& call) { return OnRequest(call); });
}

DecisionDriver::~DecisionDriver() {
  // The hook captured this driver, so it is removed before the members it uses are destroyed.
  SetDecisionCallHook(nullptr);
  connection.CloseConnection();
}

void DecisionDriver::Answer(const std::string& name, bool result) {
  answers_[name] = [result](const DecisionCall&) { return result; };
}

void DecisionDriver::Answer(const std::string& name, Answerer answerer) {
  answers_[name] = std::move(answerer);
}

void DecisionDriver::FinishOnCall(const std::string& name, int n) {
  // Copies of a std::function share this counter, so a copied answerer keeps counting. With n = 3
  // the answers run false, false, true, then start over.
  auto count = std::make_shared<int>(0);
  answers_[name] = [count, n](const DecisionCall&) {
    if (++*count < n) return false;
    *count = 0;
    return true;
  };
}

void DecisionDriver::RunReal(const std::string& name) {
  // An empty answerer differs from a missing entry: OnRequest lets the real code run for it, while
  // a missing entry falls back to the defaults.
  answers_[name] = nullptr;
}

std::optional<bool> DecisionDriver::OnRequest(const DecisionCall& call) {
  calls_.push_back(call);
  auto it = answers_.find(call.sName);
  if (it != answers_.end()) {
    if (!it->second) return std::nullopt;
    return it->second(call);
  }
  if (RunsRealByDefault(call.sName)) return std::nullopt;
  return false;
}

bool DecisionDriver::Cycle() {
  calls_.clear();
  beams_.clear();
  bool result = false;
  scene.Cycle([&] {
    ACT.ClearControl();
    result = decision.Do();
  });
  // A timeout of 0 takes only frames that have already arrived, so the loop ends at once when none
  // is waiting.
  std::string frame;
  while (peer_->ReadFrame(frame, 0)) beams_.push_back(frame);
  return result;
}

bool DecisionDriver::Run(int n) {
  bool result = false;
  for (int i = 0; i < n; ++i) result = Cycle();
  return result;
}

std::vector<std::string> DecisionDriver::Actions() const {
  std::vector<std::string> names;
  for (const DecisionCall& c : calls_) {
    if (!IsReset(c.sName)) names.push_back(c.sName);
  }
  return names;
}

int DecisionDriver::Count(const std::string& name) const {
  int n = 0;
  for (const DecisionCall& c : calls_) n += c.sName == name ? 1 : 0;
  return n;
}

DecisionCall DecisionDriver::First(const std::string& name) const {
  for (const DecisionCall& c : calls_) {
    if (c.sName == name) return c;
  }
  // ADD_FAILURE does not stop the test, so a default-made call is still returned.
  ADD_FAILURE() << "no request " << name << " in this cycle";
  return DecisionCall();
}

}  // namespace testsupport
