#pragma once
// An owned, ordered list of Terms that keeps up to three of them inline:
// most atoms have at most three arguments, and a list without a heap block
// of its own makes the rewritten program of a large input several hundred
// megabytes smaller and faster to build.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/term.h"

class TermList {
 public:
  TermList() = default;
  TermList(std::initializer_list<Term> terms) {
    for (const Term& term : terms) push_back(term);
  }
  TermList(const std::vector<Term>& terms) {  // NOLINT: lists convert like the vectors they replace
    for (const Term& term : terms) push_back(term);
  }
  TermList(const TermList& other) { copyFrom(other); }
  TermList(TermList&& other) noexcept { takeFrom(other); }
  TermList& operator=(const TermList& other) {
    if (this != &other) {
      release();
      copyFrom(other);
    }
    return *this;
  }
  TermList& operator=(TermList&& other) noexcept {
    if (this != &other) {
      release();
      takeFrom(other);
    }
    return *this;
  }
  ~TermList() { release(); }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  Term* data() { return onHeap() ? storage.heap : storage.local; }
  const Term* data() const { return onHeap() ? storage.heap : storage.local; }
  Term* begin() { return data(); }
  Term* end() { return data() + count; }
  const Term* begin() const { return data(); }
  const Term* end() const { return data() + count; }
  Term& operator[](std::size_t index) { return data()[index]; }
  const Term& operator[](std::size_t index) const { return data()[index]; }
  Term& front() { return data()[0]; }
  const Term& front() const { return data()[0]; }

  void push_back(const Term& term) {
    if (count == capacity) grow();
    data()[count++] = term;
  }

  friend bool operator==(const TermList& a, const TermList& b) {
    if (a.count != b.count) return false;
    for (uint32_t i = 0; i < a.count; ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  }

 private:
  static constexpr uint32_t inlineCapacity = 3;

  bool onHeap() const { return capacity > inlineCapacity; }

  void grow() {
    uint32_t larger = capacity * 2;
    Term* block = new Term[larger];
    for (uint32_t i = 0; i < count; ++i) block[i] = data()[i];
    if (onHeap()) delete[] storage.heap;
    storage.heap = block;
    capacity = larger;
  }

  void copyFrom(const TermList& other) {
    count = 0;
    capacity = inlineCapacity;
    for (const Term& term : other) push_back(term);
  }

  void takeFrom(TermList& other) {
    count = other.count;
    capacity = other.capacity;
    if (other.onHeap()) {
      storage.heap = other.storage.heap;
    } else {
      for (uint32_t i = 0; i < count; ++i) storage.local[i] = other.storage.local[i];
    }
    other.count = 0;
    other.capacity = inlineCapacity;
  }

  void release() {
    if (onHeap()) delete[] storage.heap;
    count = 0;
    capacity = inlineCapacity;
  }

  // The terms live in local while they fit, else in heap.
  union Storage {
    Storage() : local() {}
    Term local[inlineCapacity];
    Term* heap;
  };

  uint32_t count = 0;
  uint32_t capacity = inlineCapacity;
  Storage storage;
};
