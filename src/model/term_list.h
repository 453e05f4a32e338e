#pragma once
// An owned, ordered list of Terms that keeps up to three of them inline:
// most atoms have at most three arguments, and a list without a heap block
// of its own makes the rewritten program of a large input several hundred
// megabytes smaller and faster to build. The list is 28 bytes aligned to 4:
// a longer list's capacity follows from its length (3, 6, 12, ...), and its
// block address is kept as bytes, so an atom that holds a list stays small.
#include <bit>
#include <cstdint>
#include <cstring>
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
  Term* data() { return onHeap() ? heap() : storage.local; }
  const Term* data() const { return onHeap() ? heap() : storage.local; }
  Term* begin() { return data(); }
  Term* end() { return data() + count; }
  const Term* begin() const { return data(); }
  const Term* end() const { return data() + count; }
  Term& operator[](std::size_t index) { return data()[index]; }
  const Term& operator[](std::size_t index) const { return data()[index]; }
  Term& front() { return data()[0]; }
  const Term& front() const { return data()[0]; }

  void push_back(const Term& term) {
    if (count == capacityFor(count)) {
      // A list that has just left its inline storage is on the heap only
      // once it holds the new term.
      grow();
      heap()[count++] = term;
      return;
    }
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

  // The capacity of a list of count terms: inline up to three, then the
  // block of the doubling steps push_back takes.
  static uint32_t capacityFor(uint32_t count) {
    if (count <= inlineCapacity) return inlineCapacity;
    return inlineCapacity * std::bit_ceil((count + inlineCapacity - 1) / inlineCapacity);
  }

  bool onHeap() const { return count > inlineCapacity; }

  Term* heap() const {
    Term* block;
    std::memcpy(&block, storage.heapAddress, sizeof block);
    return block;
  }

  void setHeap(Term* block) { std::memcpy(storage.heapAddress, &block, sizeof block); }

  // Called with a full list: moves the terms to a block twice the size.
  void grow() {
    uint32_t larger = capacityFor(count) * 2;
    Term* block = new Term[larger];
    for (uint32_t i = 0; i < count; ++i) block[i] = data()[i];
    if (onHeap()) delete[] heap();
    setHeap(block);
  }

  void copyFrom(const TermList& other) {
    count = 0;
    for (const Term& term : other) push_back(term);
  }

  void takeFrom(TermList& other) {
    count = other.count;
    if (other.onHeap()) {
      setHeap(other.heap());
    } else {
      for (uint32_t i = 0; i < count; ++i) storage.local[i] = other.storage.local[i];
    }
    other.count = 0;
  }

  void release() {
    if (onHeap()) delete[] heap();
    count = 0;
  }

  // The terms live in local while they fit, else in the block whose
  // address heapAddress holds.
  union Storage {
    Storage() : local() {}
    Term local[inlineCapacity];
    unsigned char heapAddress[sizeof(Term*)];
  };

  uint32_t count = 0;
  Storage storage;
};

static_assert(sizeof(TermList) == 28 && alignof(TermList) == 4, "a TermList stays compact inside an Atom");
