#pragma once
// The atoms of a rule's head: an owned, ordered list that keeps one atom
// inline, since a rule of an update program has exactly one; a disjunction
// moves its atoms to a heap block. Without a block of its own per rule, an
// input of a million rules is tens of megabytes smaller. Like TermList, the
// list is 40 bytes aligned to 4: a longer list's capacity follows from its
// length (2, 4, 8, ...) and its block address is kept as bytes.
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "model/atom.h"

class AtomList {
 public:
  AtomList() { new (&storage.local) Atom(); }
  AtomList(std::initializer_list<Atom> atoms) : AtomList() {
    for (const Atom& atom : atoms) push_back(atom);
  }
  AtomList(const std::vector<Atom>& atoms) : AtomList() {  // NOLINT: converts like the vector it replaces
    for (const Atom& atom : atoms) push_back(atom);
  }
  AtomList(const AtomList& other) : AtomList() {
    for (const Atom& atom : other) push_back(atom);
  }
  AtomList(AtomList&& other) noexcept : AtomList() { takeFrom(other); }
  AtomList& operator=(const AtomList& other) {
    if (this != &other) {
      clear();
      for (const Atom& atom : other) push_back(atom);
    }
    return *this;
  }
  AtomList& operator=(AtomList&& other) noexcept {
    if (this != &other) {
      clear();
      takeFrom(other);
    }
    return *this;
  }
  ~AtomList() { destroy(); }

  std::size_t size() const { return count; }
  bool empty() const { return count == 0; }
  Atom* data() { return onHeap() ? heap() : &storage.local; }
  const Atom* data() const { return onHeap() ? heap() : &storage.local; }
  Atom* begin() { return data(); }
  Atom* end() { return data() + count; }
  const Atom* begin() const { return data(); }
  const Atom* end() const { return data() + count; }
  Atom& operator[](std::size_t index) { return data()[index]; }
  const Atom& operator[](std::size_t index) const { return data()[index]; }
  Atom& front() { return data()[0]; }
  const Atom& front() const { return data()[0]; }
  Atom& back() { return data()[count - 1]; }
  const Atom& back() const { return data()[count - 1]; }

  void push_back(const Atom& atom) { emplace_back(atom); }
  void push_back(Atom&& atom) { emplace_back(std::move(atom)); }
  template <typename... Arguments>
  Atom& emplace_back(Arguments&&... arguments) {
    Atom atom{std::forward<Arguments>(arguments)...};
    if (count == capacityFor(count)) {
      // A list that has just left its inline atom is on the heap only once
      // it holds the new atom.
      grow();
      heap()[count] = std::move(atom);
      return heap()[count++];
    }
    data()[count] = std::move(atom);
    return data()[count++];
  }

  // Empties the list; its atom is inline again.
  void clear() {
    destroy();
    new (&storage.local) Atom();
    count = 0;
  }

 private:
  static uint32_t capacityFor(uint32_t count) { return count <= 1 ? 1 : std::bit_ceil(count); }

  bool onHeap() const { return count > 1; }

  Atom* heap() const {
    Atom* block;
    std::memcpy(&block, storage.heapAddress, sizeof block);
    return block;
  }

  void setHeap(Atom* block) { std::memcpy(storage.heapAddress, &block, sizeof block); }

  // Called with a full list: moves the atoms to a block twice the size.
  void grow() {
    Atom* block = new Atom[capacityFor(count) * 2];
    for (uint32_t i = 0; i < count; ++i) block[i] = std::move(data()[i]);
    destroy();
    setHeap(block);
  }

  // Ends the lifetime of what the storage holds.
  void destroy() {
    if (onHeap()) {
      delete[] heap();
    } else {
      storage.local.~Atom();
    }
  }

  // Called on an empty inline list.
  void takeFrom(AtomList& other) {
    if (other.onHeap()) {
      storage.local.~Atom();
      setHeap(other.heap());
      new (&other.storage.local) Atom();
    } else {
      storage.local = std::move(other.storage.local);
    }
    count = other.count;
    other.count = 0;
  }

  // The atom lives in local while the list holds at most one, else the
  // atoms live in the block whose address heapAddress holds.
  union Storage {
    Storage() {}
    ~Storage() {}
    Atom local;
    unsigned char heapAddress[sizeof(Atom*)];
  };

  uint32_t count = 0;
  Storage storage;
};

static_assert(sizeof(AtomList) == 40 && alignof(AtomList) == 4, "an AtomList stays compact inside a Rule");
