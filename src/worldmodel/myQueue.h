#pragma once
// Fixed-capacity history buffer: a ring of 100 slots held by value, of which
// at most 99 are used (one slot stays free to tell full from empty). When full,
// appending drops the oldest item. No allocation, so the world model can keep
// one per tracked object in static storage.

enum errorType { DOWNFLOW = 0, OVER_FLOW = 1, SUCCESS = 2, ERROR_INDEX = 3 };

template <typename T>
class queue {
 public:
  static const int kSlots = 100;

  int count;    // items held
  int rear;     // slot of the newest item
  int front;    // slot before the oldest item
  T data[kSlots];

  queue() : count(0), rear(0), front(0), data() {}

  bool isEmpty() const { return rear == front; }
  bool isFull() const { return (rear + 1) % kSlots == front; }
  int size() const { return count; }

  errorType enQueue(const T& x) {
    if (isFull()) delQueue();
    rear = (rear + 1) % kSlots;
    data[rear] = x;
    count += 1;
    return SUCCESS;
  }

  void enQueueEx(const T& x) { enQueue(x); }

  errorType delQueue() {
    if (isEmpty()) return DOWNFLOW;
    front = (front + 1) % kSlots;
    count -= 1;
    return SUCCESS;
  }

  // k = 1 is the oldest item, k = count the newest.
  errorType getAny(T& x, int k) const {
    if (k < 1 || k > count) return ERROR_INDEX;
    x = data[(front + k) % kSlots];
    return SUCCESS;
  }

  errorType getLast(T& x) const { return getAny(x, count); }
};
