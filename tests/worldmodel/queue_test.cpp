/*
 * Checks the fixed-size history behind the position and angle records: appending to a full queue
 * drops the oldest item, and items are read by an index that starts at 1 for the oldest.
 */
#include <gtest/gtest.h>

#include "worldmodel/myQueue.h"

namespace {

TEST(HistoryQueue, KeepsTheNewest99Of150) {
  static queue<int> q;
  for (int i = 1; i <= 150; ++i) EXPECT_EQ(q.enQueue(i), SUCCESS);
  EXPECT_EQ(q.size(), 99);
  EXPECT_TRUE(q.isFull());
  int x = 0;
  ASSERT_EQ(q.getAny(x, 1), SUCCESS);
  // Of 1 to 150 the last 99 remain, so the oldest is 150 - 99 + 1 = 52 and item 50 is 52 + 49 =
  // 101.
  EXPECT_EQ(x, 52);
  ASSERT_EQ(q.getAny(x, 50), SUCCESS);
  EXPECT_EQ(x, 101);
  ASSERT_EQ(q.getLast(x), SUCCESS);
  EXPECT_EQ(x, 150);
}

TEST(HistoryQueue, IndexOutsideTheItemsLeavesTheResultAlone) {
  static queue<int> q;
  for (int i = 1; i <= 3; ++i) q.enQueue(i * 10);
  struct Case {
    int k;
    errorType expected;
    int value;
  };
  const Case cases[] = {{0, ERROR_INDEX, -7}, {4, ERROR_INDEX, -7}, {-1, ERROR_INDEX, -7},
                        {1, SUCCESS, 10},     {3, SUCCESS, 30}};
  for (const Case& c : cases) {
    int x = -7;
    EXPECT_EQ(q.getAny(x, c.k), c.expected) << "k=" << c.k;
    EXPECT_EQ(x, c.value) << "k=" << c.k;
  }
}

TEST(HistoryQueue, EmptyQueue) {
  static queue<double> q;
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.delQueue(), DOWNFLOW);
  double x = 2.5;
  EXPECT_EQ(q.getLast(x), ERROR_INDEX);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(q.size(), 0);
}

TEST(HistoryQueue, DroppingAndAppendingAroundTheRing) {
  static queue<int> q;
  // Push the slots well past the end of the ring several times over.
  int next = 0;
  // The first round leaves 40 items. Each later one fills the queue to 99 and drops 30, which
  // leaves 69, so the oldest is 68 below the newest.
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 70; ++i) q.enQueueEx(next++);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(q.delQueue(), SUCCESS);
  }
  // 350 appended, 150 dropped explicitly, the rest trimmed to 99 by appends.
  ASSERT_EQ(q.size(), 69);
  int oldest = 0;
  int newest = 0;
  q.getAny(oldest, 1);
  q.getLast(newest);
  EXPECT_EQ(newest, 349);
  EXPECT_EQ(oldest, 349 - 68);
  while (q.delQueue() == SUCCESS) {
  }
  EXPECT_TRUE(q.isEmpty());
  EXPECT_EQ(q.size(), 0);
}

}  // namespace
