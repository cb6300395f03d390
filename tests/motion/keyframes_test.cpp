// The keyframe table helpers: window lookup and the left/right image.
#include "motion/keyframes.h"

#include <gtest/gtest.h>

#include "motion/acthandle.h"

namespace {

using namespace keyframes;

TEST(Keyframes, FirstWindowHoldingTheStepWinsAndEndsMayStretch) {
  // Steps 30 to 39 lie in both of the first two windows, so step 39 must give window 0 and step 40
  // window 1. The last field of the third window names slot 0, whose 10 moves its end from 70 to
  // 80.
  KeyTable table = {{kFromStart, 39, {}}, {30, 60, {}}, {61, 70, {}, 0}};
  KeyParams params;
  params.v[0] = 10;
  struct Case {
    long step;
    int window;  // -1: none
  };
  const Case cases[] = {{-5, 0}, {0, 0}, {39, 0}, {40, 1}, {60, 1},
                        {61, 2}, {80, 2}, {81, -1}};
  for (const Case& c : cases) {
    const KeyWindow* w = FindWindow(table, c.step, params);
    // The result points into the table itself, so subtracting the table's start gives the window's
    // index.
    EXPECT_EQ(w == nullptr ? -1 : int(w - table.data()), c.window) << c.step;
  }
  EXPECT_EQ(FindWindow(table, 71), nullptr);  // without the stretch
}

TEST(Keyframes, MirrorSwapsSidesKeepingLeftFirstAndCanTurnRolls) {
  const KeyCmds right = {JTarget(JID_RLEG_2, 1, 0, 0.05), J(JID_RLEG_6, 3, 0.05),
                         J(JID_LLEG_3, 10, 0.1), J(JID_RLEG_3, 23, 0.3),
                         J(JID_HEAD_1, 5, 0.1), J(JID_RARM_4, 45, 0.1)};
  const KeyCmds left = Mirror(right, false);
  // Swapping names alone would put RLEG_3 before LLEG_3 here; the pair is reordered so that the
  // left joint still comes first.
  const int order[] = {JID_LLEG_2, JID_LLEG_6, JID_LLEG_3, JID_RLEG_3, JID_HEAD_1, JID_LARM_4};
  ASSERT_EQ(left.size(), 6u);
  for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i].iJoint, order[i]) << i;
  EXPECT_EQ(left[2].dTarget, 23);  // values travel with their side
  EXPECT_EQ(left[2].dGain, 0.3);
  EXPECT_EQ(left[3].dTarget, 10);
  EXPECT_EQ(left[0].iTargetParam, 0);
  EXPECT_EQ(left[1].dTarget, 3);

  const KeyCmds rolled = Mirror(right, true);
  EXPECT_EQ(rolled[0].dTarget, -1);   // roll factor of a slot target turns too
  EXPECT_EQ(rolled[1].dTarget, -3);
  EXPECT_EQ(rolled[2].dTarget, 23);   // pitch untouched
  EXPECT_EQ(rolled[5].dTarget, 45);   // arms untouched
}

TEST(Keyframes, WholeBodyListsTwentyJointsWithOverrides) {
  // The override replaces the knee's default entry in place, so the list stays at twenty.
  const KeyCmds body = WholeBody(0.2, 2, {J(JID_RLEG_4, -130, 0.3, 2)});
  ASSERT_EQ(body.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    // This relies on the joint ids running without a gap from JID_LARM_1.
    EXPECT_EQ(body[i].iJoint, JID_LARM_1 + i);
    const bool over = body[i].iJoint == JID_RLEG_4;
    EXPECT_EQ(body[i].dTarget, over ? -130 : 0);
    EXPECT_EQ(body[i].dGain, over ? 0.3 : 0.2);
    EXPECT_EQ(body[i].dAccuracy, 2);
  }
}

}  // namespace
