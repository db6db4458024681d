#pragma once
// A queue in one block of memory: push at the back, pop at the front, walk
// front to back. It keeps its room as it empties, so a queue that comes and
// goes at a steady size (a trail's points) allocates nothing once grown.

#include <cstddef>
#include <utility>
#include <vector>

namespace rb {

template <class T>
class RingBuffer {
 public:
  class const_iterator {
   public:
    const T& operator*() const { return (*ring_)[index_]; }
    const T* operator->() const { return &(*ring_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return index_ == o.index_; }

   private:
    friend class RingBuffer;
    const_iterator(const RingBuffer* ring, size_t index) : ring_(ring), index_(index) {}
    const RingBuffer* ring_;
    size_t index_;
  };

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const T& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

  void push_back(const T& value) { push_slot() = value; }
  void pop_front() {
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }
  void clear() {
    head_ = 0;
    count_ = 0;
  }
  // Room for n without growing.
  void reserve(size_t n) {
    if (n > slots_.size()) Grow(n);
  }
  // A new last element to fill in (an old object of the buffer, its own
  // room kept: a string in it is assigned, not allocated).
  T& push_slot() {
    if (count_ == slots_.size()) Grow(slots_.empty() ? 8 : slots_.size() * 2);
    ++count_;
    return slots_[(head_ + count_ - 1) % slots_.size()];
  }

 private:
  void Grow(size_t capacity) {
    std::vector<T> bigger(capacity);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace rb
