// A rule is stored as
//   header  [head count - 7]  [file]  line change  [written negatives]
//   head atoms  [body counts  [negation bits]  body atoms]
// where each field but the header and the body counts is a number of 7 bits
// a byte, lowest first, the high bit telling that more bytes follow. An atom
// is its predicate shifted by three with its argument count below (7: the
// count follows, 0: no argument list), then one number per term: its value
// (zigzag, so small negative integers stay short) shifted by two with its
// kind below.
#include "model/rule_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <utility>

namespace {
constexpr std::size_t markInterval = 32;
// Below malloc's threshold for mapping a block of its own: once a store is
// released, its blocks serve the rewritten text's chunks instead of
// adding to the memory the process holds.
constexpr std::size_t blockSize = std::size_t{64} << 10;
// A store's first block, each next one twice the one before up to
// blockSize: a sequence of a million one-rule programs held 64 KB of
// address space and a page for each (64 GB and 4 GB), where a small first
// block keeps such a program within a few hundred bytes.
constexpr std::size_t firstBlockSize = 32;

// The header's bits, and above them the number of head atoms up to an
// escape that says the number follows.
constexpr uint8_t hasHead = 1;
constexpr uint8_t hasBody = 2;
constexpr uint8_t fileChanges = 4;
constexpr uint8_t hasWrittenNegatives = 8;
// A literal's negation is not given by its place before or after
// firstNegative: a bit per literal follows the body counts.
constexpr uint8_t negationsOutOfPlace = 16;
constexpr unsigned headCountShift = 5;
constexpr std::size_t headCountEscape = 7;
// The body counts are one byte: the positive literals in the low half, the
// negated ones in the high half, each up to an escape.
constexpr std::size_t bodyCountEscape = 15;
constexpr uint64_t argumentCountEscape = 7;

// What a number takes at most, and so what a field of a rule does.
constexpr std::size_t maxNumberBytes = 10;

uint32_t zigzag(int32_t value) { return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31); }
int32_t unzigzag(uint32_t code) { return static_cast<int32_t>((code >> 1) ^ (0u - (code & 1u))); }

void putNumber(uint8_t*& out, uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<uint8_t>(value);
}

// A number of more than three bytes.
[[gnu::noinline]] uint64_t takeLongNumber(const uint8_t*& in) {
  uint64_t value = 0;
  unsigned shift = 0;
  while ((*in & 0x80) != 0) {
    value |= static_cast<uint64_t>(*in++ & 0x7f) << shift;
    shift += 7;
  }
  return value | (static_cast<uint64_t>(*in++) << shift);
}

// Terms are mostly one byte, predicates two or three: those paths are
// inline. A byte is read only when the one before says it belongs.
inline uint64_t takeNumber(const uint8_t*& in) {
  uint64_t value = in[0];
  if (in[0] < 0x80) {
    in += 1;
    return value;
  }
  value = (value & 0x7f) | (static_cast<uint64_t>(in[1]) << 7);
  if (in[1] < 0x80) {
    in += 2;
    return value;
  }
  value = (value & 0x3fff) | (static_cast<uint64_t>(in[2]) << 14);
  if (in[2] < 0x80) {
    in += 3;
    return value;
  }
  return takeLongNumber(in);
}

std::size_t boundOf(const Atom& atom) {
  return maxNumberBytes * (2 + (atom.arguments ? atom.arguments->size() : 0));
}

// At least the bytes the rule takes.
std::size_t boundOf(const Rule& rule) {
  std::size_t bound = 1 + 4 * maxNumberBytes;
  if (rule.head) {
    for (const Atom& atom : *rule.head) bound += boundOf(atom);
  }
  if (rule.body) {
    bound += 1 + 2 * maxNumberBytes + (rule.body->literals.size() + 7) / 8;
    for (const Literal& literal : rule.body->literals) bound += boundOf(literal.atom);
  }
  return bound;
}

bool negationsInPlace(const Body& body) {
  for (std::size_t at = 0; at < body.literals.size(); ++at) {
    if (body.literals[at].negated != (at >= body.firstNegative)) return false;
  }
  return true;
}

void putAtom(uint8_t*& out, const Atom& atom) {
  const std::size_t size = atom.arguments ? atom.arguments->size() : 0;
  uint64_t tag = 0;
  if (atom.arguments) tag = size >= 1 && size < argumentCountEscape ? size : argumentCountEscape;
  putNumber(out, (static_cast<uint64_t>(static_cast<uint32_t>(atom.predicate)) << 3) | tag);
  if (tag == argumentCountEscape) putNumber(out, size);
  if (!atom.arguments) return;
  for (const Term& term : *atom.arguments) {
    putNumber(out, (static_cast<uint64_t>(zigzag(term.value)) << 2) | (static_cast<uint32_t>(term.kind) & 3u));
  }
}

void takeAtom(const uint8_t*& in, Atom& atom) {
  const uint64_t code = takeNumber(in);
  atom.predicate = static_cast<int32_t>(static_cast<uint32_t>(code >> 3));
  const uint64_t tag = code & 7u;
  if (tag == 0) {
    atom.arguments.reset();
    return;
  }
  const uint64_t size = tag == argumentCountEscape ? takeNumber(in) : tag;
  atom.arguments.emplace();
  for (uint64_t at = 0; at < size; ++at) {
    const uint64_t term = takeNumber(in);
    atom.arguments->push_back(Term{static_cast<TermKind>(term & 3u), unzigzag(static_cast<uint32_t>(term >> 2))});
  }
}

void putBody(uint8_t*& out, const Body& body, bool outOfPlace) {
  assert(body.firstNegative <= body.literals.size());
  const std::size_t positives = body.firstNegative;
  const std::size_t negatives = body.literals.size() - positives;
  *out++ = static_cast<uint8_t>(std::min(positives, bodyCountEscape) | (std::min(negatives, bodyCountEscape) << 4));
  if (positives >= bodyCountEscape) putNumber(out, positives - bodyCountEscape);
  if (negatives >= bodyCountEscape) putNumber(out, negatives - bodyCountEscape);
  if (outOfPlace) {
    for (std::size_t start = 0; start < body.literals.size(); start += 8) {
      uint8_t bits = 0;
      for (std::size_t at = start; at < std::min(start + 8, body.literals.size()); ++at) {
        if (body.literals[at].negated) bits |= static_cast<uint8_t>(1u << (at - start));
      }
      *out++ = bits;
    }
  }
  for (const Literal& literal : body.literals) putAtom(out, literal.atom);
}

void takeBody(const uint8_t*& in, Body& body, bool outOfPlace) {
  const uint8_t counts = *in++;
  std::size_t positives = counts & 15u;
  std::size_t negatives = counts >> 4;
  if (positives == bodyCountEscape) positives += takeNumber(in);
  if (negatives == bodyCountEscape) negatives += takeNumber(in);
  body.literals.resize(positives + negatives);
  body.firstNegative = positives;
  const uint8_t* negations = nullptr;
  if (outOfPlace) {
    negations = in;
    in += (body.literals.size() + 7) / 8;
  }
  for (std::size_t at = 0; at < body.literals.size(); ++at) {
    Literal& literal = body.literals[at];
    literal.negated = negations != nullptr ? ((negations[at / 8] >> (at % 8)) & 1u) != 0 : at >= positives;
    takeAtom(in, literal.atom);
  }
}
RuleBlock heapBlock(std::size_t capacity) {
  return RuleBlock{std::unique_ptr<uint8_t[], BlockRelease>(new uint8_t[capacity]), 0,
                   static_cast<uint32_t>(capacity)};
}

// Renumbered rules are made on a reading thread, in the allocator's arena
// of that thread, among the memory of the parts it reads, which is freed
// soon after: blocks kept for the rest of the run there would hold much of
// that memory with them, a page here and there. From this size on such a
// block is mapped on its own instead (and given back as soon as it is
// freed); a system that refuses gets an ordinary block.
constexpr std::size_t mappedFrom = std::size_t{32} << 10;

RuleBlock blockOfItsOwn(std::size_t capacity) {
  if (capacity < mappedFrom) return heapBlock(capacity);
  void* bytes = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (bytes == MAP_FAILED) return heapBlock(capacity);
  return RuleBlock{std::unique_ptr<uint8_t[], BlockRelease>(static_cast<uint8_t*>(bytes), BlockRelease{capacity}), 0,
                   static_cast<uint32_t>(capacity)};
}

// A store's rules in place go to a block of their own, with room for
// length more bytes: the rules from then on go to blocks.
RuleStore::Blocks& spill(RuleStore& store, std::size_t length) {
  if (store.spilled) return *store.spilled;
  store.spilled = std::make_unique<RuleStore::Blocks>();
  if (store.inPlaceSize > 0) {
    RuleBlock first = heapBlock(std::max(firstBlockSize, store.inPlaceSize + length));
    std::copy(store.inPlace, store.inPlace + store.inPlaceSize, first.bytes.get());
    first.size = store.inPlaceSize;
    store.spilled->blocks.push_back(std::move(first));
    store.spilled->marks.push_back(RuleStore::Mark{});
    store.inPlaceSize = 0;
  }
  return *store.spilled;
}

// The bytes of a block and how many are in use: block 0 of a store whose
// rules are in place is those bytes.
const uint8_t* blockBytes(const RuleStore& store, std::size_t block) {
  return store.spilled ? store.spilled->blocks[block].bytes.get() : store.inPlace;
}

std::size_t blockUsed(const RuleStore& store, std::size_t block) {
  return store.spilled ? store.spilled->blocks[block].size : store.inPlaceSize;
}

// The block the next rule goes to, with room for length bytes; every
// markInterval-th rule gets a mark where it starts.
RuleBlock& blockForNext(RuleStore& store, std::size_t length) {
  RuleStore::Blocks& spilled = spill(store, length);
  std::vector<RuleBlock>& blocks = spilled.blocks;
  if (blocks.empty() || blocks.back().capacity - blocks.back().size < length) {
    const std::size_t grown =
        blocks.empty() ? firstBlockSize : std::min<std::size_t>(blockSize, std::size_t{blocks.back().capacity} * 2);
    blocks.push_back(heapBlock(std::max(grown, length)));
  }
  RuleBlock& block = blocks.back();
  if (store.count % markInterval == 0) {
    spilled.marks.push_back(
        RuleStore::Mark{static_cast<uint32_t>(blocks.size() - 1), block.size, store.lastFile, store.lastLine});
  }
  return block;
}

// Writes the rule at out, against the position of the store's last rule;
// gives the bytes written.
std::size_t encodeRule(uint8_t* const start, const RuleStore& store, const Rule& rule) {
  uint8_t* out = start;
  const std::size_t headCount = rule.head ? rule.head->size() : 0;
  const bool outOfPlace = rule.body && !negationsInPlace(*rule.body);
  uint8_t header = static_cast<uint8_t>(std::min(headCount, headCountEscape) << headCountShift);
  if (rule.head) header |= hasHead;
  if (rule.body) header |= hasBody;
  if (rule.source.file != store.lastFile) header |= fileChanges;
  if (rule.source.writtenNegatives != 0) header |= hasWrittenNegatives;
  if (outOfPlace) header |= negationsOutOfPlace;
  *out++ = header;
  if (headCount >= headCountEscape) putNumber(out, headCount - headCountEscape);
  if ((header & fileChanges) != 0) putNumber(out, rule.source.file);
  // Modulo 2^32, so every line comes back as it was.
  putNumber(out, zigzag(static_cast<int32_t>(rule.source.line - store.lastLine)));
  if ((header & hasWrittenNegatives) != 0) putNumber(out, rule.source.writtenNegatives);
  if (rule.head) {
    for (const Atom& atom : *rule.head) putAtom(out, atom);
  }
  if (rule.body) putBody(out, *rule.body, outOfPlace);
  return static_cast<std::size_t>(out - start);
}

// Only a store that began empty keeps rules in place: one that continues
// another numbers its rules on from that one's, and its marks with them.
bool keepsInPlace(const RuleStore& store) {
  return !store.spilled && ((store.count == 0 && store.lastFile == 0 && store.lastLine == 0) || store.inPlaceSize > 0);
}

// Appends the encoded rule of length bytes: in place while it fits there.
// The caller moves the store's position on.
void appendEncoded(RuleStore& store, const uint8_t* bytes, std::size_t length) {
  if (keepsInPlace(store) && store.inPlaceSize + length <= RuleStore::inPlaceCapacity) {
    std::copy(bytes, bytes + length, store.inPlace + store.inPlaceSize);
    store.inPlaceSize = static_cast<uint8_t>(store.inPlaceSize + length);
    return;
  }
  RuleBlock& block = blockForNext(store, length);
  std::copy(bytes, bytes + length, block.bytes.get() + block.size);
  block.size += static_cast<uint32_t>(length);
}

// Rules at most this long (as boundOf reckons) are written aside first
// while a store's rules are in place, to see whether they fit there.
constexpr std::size_t writtenAsideUpTo = 256;
}  // namespace

void appendRule(RuleStore& store, const Rule& rule) {
  const std::size_t bound = boundOf(rule);
  if (keepsInPlace(store) && bound <= writtenAsideUpTo) {
    uint8_t aside[writtenAsideUpTo];
    appendEncoded(store, aside, encodeRule(aside, store, rule));
  } else {
    RuleBlock& block = blockForNext(store, bound);
    block.size += static_cast<uint32_t>(encodeRule(block.bytes.get() + block.size, store, rule));
  }
  store.lastFile = rule.source.file;
  store.lastLine = rule.source.line;
  ++store.count;
}

std::size_t ruleCount(const RuleStore& store) { return store.count; }

RuleStoreEnd endOf(const RuleStore& store) { return {store.count, store.lastFile, store.lastLine}; }

RuleStore storeContinuing(const RuleStoreEnd& end) {
  RuleStore store;
  store.count = end.count;
  store.lastFile = end.lastFile;
  store.lastLine = end.lastLine;
  return store;
}

// The continuation's marks are those of its own rules, numbered on from
// the store's: they follow the store's marks once their blocks do.
void appendStore(RuleStore& store, RuleStore&& continuation) {
  assert(continuation.count >= store.count);
  // A continuation of an empty store is read as it is.
  if (store.count == 0) {
    store = std::move(continuation);
    return;
  }
  RuleStore::Blocks& to = spill(store, 0);
  assert(to.marks.size() == (store.count + markInterval - 1) / markInterval);
  if (continuation.spilled) {
    const auto shift = static_cast<uint32_t>(to.blocks.size());
    for (RuleStore::Mark mark : continuation.spilled->marks) {
      mark.block += shift;
      to.marks.push_back(mark);
    }
    for (RuleBlock& block : continuation.spilled->blocks) to.blocks.push_back(std::move(block));
  }
  store.count = continuation.count;
  store.lastFile = continuation.lastFile;
  store.lastLine = continuation.lastLine;
  continuation = RuleStore{};
}

namespace {
// Bytes a rule is written into before it goes to its block, whose room it
// must be known for: out moves on within them.
struct Scratch {
  std::vector<uint8_t> bytes;
  uint8_t* out = nullptr;
};

// Makes room for at least count more bytes at out.
void reserve(Scratch& scratch, std::size_t count) {
  const auto used = static_cast<std::size_t>(scratch.out - scratch.bytes.data());
  if (scratch.bytes.size() - used >= count) return;
  scratch.bytes.resize(2 * (used + count));
  scratch.out = scratch.bytes.data() + used;
}

// An atom copied with its predicate and constants renumbered.
void renumberAtom(const uint8_t*& in, Scratch& scratch, const RuleRenumbering& renumbering) {
  const uint64_t code = takeNumber(in);
  const auto predicate = static_cast<int32_t>(static_cast<uint32_t>(code >> 3));
  const uint64_t tag = code & 7u;
  const uint64_t size = tag == argumentCountEscape ? takeNumber(in) : tag;
  reserve(scratch, maxNumberBytes * (2 + size));
  uint8_t*& out = scratch.out;
  const auto renumbered = static_cast<uint32_t>((*renumbering.predicates)[static_cast<std::size_t>(predicate)]);
  putNumber(out, (static_cast<uint64_t>(renumbered) << 3) | tag);
  if (tag == argumentCountEscape) putNumber(out, size);
  for (uint64_t at = 0; at < size; ++at) {
    uint64_t term = takeNumber(in);
    if ((term & 3u) == static_cast<uint32_t>(TermKind::Constant)) {
      const int32_t value = unzigzag(static_cast<uint32_t>(term >> 2));
      const int32_t constant = (*renumbering.constants)[static_cast<std::size_t>(value)];
      term = (static_cast<uint64_t>(zigzag(constant)) << 2) | (term & 3u);
    }
    putNumber(out, term);
  }
}

// The rest of a rule once its position is read: copied as it is but for
// the atoms' numbers.
void renumberRest(const uint8_t*& in, Scratch& scratch, uint8_t header, std::size_t headCount,
                  const RuleRenumbering& renumbering) {
  if ((header & hasWrittenNegatives) != 0) {
    reserve(scratch, maxNumberBytes);
    putNumber(scratch.out, takeNumber(in));
  }
  if ((header & hasHead) != 0) {
    for (std::size_t atom = 0; atom < headCount; ++atom) renumberAtom(in, scratch, renumbering);
  }
  if ((header & hasBody) == 0) return;
  const uint8_t counts = *in++;
  std::size_t positives = counts & 15u;
  std::size_t negatives = counts >> 4;
  reserve(scratch, 1 + 2 * maxNumberBytes);
  *scratch.out++ = counts;
  if (positives == bodyCountEscape) {
    const uint64_t more = takeNumber(in);
    putNumber(scratch.out, more);
    positives += more;
  }
  if (negatives == bodyCountEscape) {
    const uint64_t more = takeNumber(in);
    putNumber(scratch.out, more);
    negatives += more;
  }
  if ((header & negationsOutOfPlace) != 0) {
    const std::size_t bytes = (positives + negatives + 7) / 8;
    reserve(scratch, bytes);
    scratch.out = std::copy(in, in + bytes, scratch.out);
    in += bytes;
  }
  for (std::size_t atom = 0; atom < positives + negatives; ++atom) renumberAtom(in, scratch, renumbering);
}
}  // namespace

// The position is kept against the rule before in store.
void appendRenumbered(RuleStore& store, const RuleStore& from, const RuleRenumbering& renumbering) {
  Scratch scratch;
  scratch.bytes.resize(256);
  // Renumbered rules take about the room they took before: a store that
  // has none yet gets one block of that size, and a little more, instead
  // of blocks of the usual size, the last of which would be mostly empty.
  // (Rules that were in place are few: they may go in place again.)
  const bool noBytes = store.spilled ? store.spilled->blocks.empty() : store.inPlaceSize == 0;
  if (noBytes && from.spilled) {
    std::size_t bytes = 0;
    for (const RuleBlock& block : from.spilled->blocks) bytes += block.size;
    const std::size_t capacity = bytes + bytes / 8 + 64;
    spill(store, 0).blocks.push_back(blockOfItsOwn(capacity));
  }
  uint32_t fromFile = 0, fromLine = 0;  // the position of from's rule before
  std::size_t block = 0;
  uint32_t offset = 0;
  for (std::size_t rule = 0; rule < from.count; ++rule) {
    if (offset == blockUsed(from, block)) {
      ++block;
      offset = 0;
    }
    const uint8_t* const bytes = blockBytes(from, block);
    const uint8_t* in = bytes + offset;
    const uint8_t header = *in++;
    std::size_t headCount = header >> headCountShift;
    const bool escapedHeadCount = headCount == headCountEscape;
    if (escapedHeadCount) headCount += takeNumber(in);
    const uint32_t file = (header & fileChanges) != 0 ? static_cast<uint32_t>(takeNumber(in)) : fromFile;
    const uint32_t line = fromLine + static_cast<uint32_t>(unzigzag(static_cast<uint32_t>(takeNumber(in))));
    const uint32_t shifted = line + renumbering.lineShift;
    scratch.out = scratch.bytes.data();
    uint8_t*& out = scratch.out;
    const uint8_t changes = file != store.lastFile ? fileChanges : 0;
    *out++ = static_cast<uint8_t>((header & ~fileChanges) | changes);
    if (escapedHeadCount) putNumber(out, headCount - headCountEscape);
    if (changes != 0) putNumber(out, file);
    putNumber(out, zigzag(static_cast<int32_t>(shifted - store.lastLine)));
    renumberRest(in, scratch, header, headCount, renumbering);
    appendEncoded(store, scratch.bytes.data(), static_cast<std::size_t>(scratch.out - scratch.bytes.data()));
    offset = static_cast<uint32_t>(in - bytes);
    fromFile = file;
    fromLine = line;
    store.lastFile = file;
    store.lastLine = shifted;
    ++store.count;
  }
}

RuleReader readRulesFrom(const RuleStore& store, std::size_t first) {
  RuleReader reader;
  reader.store = &store;
  reader.next = store.count;
  if (first >= store.count) return reader;
  const std::size_t mark = first / markInterval;
  reader.next = mark * markInterval;
  reader.at = store.spilled ? store.spilled->marks[mark] : RuleStore::Mark{};
  Rule skipped;
  while (reader.next < first) readRule(reader, skipped);
  return reader;
}

bool readRule(RuleReader& reader, Rule& rule) {
  const RuleStore& store = *reader.store;
  if (reader.next >= store.count) return false;
  if (reader.at.offset == blockUsed(store, reader.at.block)) {
    ++reader.at.block;
    reader.at.offset = 0;
  }
  const uint8_t* start = blockBytes(store, reader.at.block);
  const uint8_t* in = start + reader.at.offset;
  const uint8_t header = *in++;
  std::size_t headCount = header >> headCountShift;
  if (headCount == headCountEscape) headCount += takeNumber(in);
  rule.source.file = (header & fileChanges) != 0 ? static_cast<uint32_t>(takeNumber(in)) : reader.at.file;
  rule.source.line = reader.at.line + static_cast<uint32_t>(unzigzag(static_cast<uint32_t>(takeNumber(in))));
  rule.source.writtenNegatives = (header & hasWrittenNegatives) != 0 ? static_cast<uint32_t>(takeNumber(in)) : 0;
  if ((header & hasHead) != 0 && rule.head && rule.head->size() == headCount) {
    for (Atom& atom : *rule.head) takeAtom(in, atom);
  } else if ((header & hasHead) != 0) {
    if (rule.head) {
      rule.head->clear();
    } else {
      rule.head.emplace();
    }
    for (std::size_t atom = 0; atom < headCount; ++atom) takeAtom(in, rule.head->emplace_back());
  } else {
    rule.head.reset();
  }
  if ((header & hasBody) != 0) {
    if (!rule.body) rule.body.emplace(std::move(reader.spare));
    takeBody(in, *rule.body, (header & negationsOutOfPlace) != 0);
  } else if (rule.body) {
    reader.spare = std::move(*rule.body);
    rule.body.reset();
  }
  reader.at.offset = static_cast<uint32_t>(in - start);
  reader.at.file = rule.source.file;
  reader.at.line = rule.source.line;
  ++reader.next;
  return true;
}

Rule ruleAt(const RuleStore& store, std::size_t number) {
  RuleReader reader = readRulesFrom(store, number);
  Rule rule;
  readRule(reader, rule);
  return rule;
}

void releaseRules(RuleStore& store) {
  struct Range {
    uint8_t* start;
    std::size_t bytes;
  };
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<Range> mapped;
  std::vector<RuleBlock> none;
  for (RuleBlock& block : store.spilled ? store.spilled->blocks : none) {
    const std::size_t bytes = block.bytes.get_deleter().mapped;
    if (bytes == 0) continue;
    mapped.push_back({block.bytes.release(), (bytes + page - 1) / page * page});
  }
  store = RuleStore{};
  std::sort(mapped.begin(), mapped.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
  for (std::size_t at = 0; at < mapped.size();) {
    Range run = mapped[at];
    for (++at; at < mapped.size() && mapped[at].start == run.start + run.bytes; ++at) run.bytes += mapped[at].bytes;
    munmap(run.start, run.bytes);
  }
}

void BlockRelease::operator()(uint8_t* bytes) const {
  if (mapped != 0) {
    munmap(bytes, mapped);
  } else {
    delete[] bytes;
  }
}
