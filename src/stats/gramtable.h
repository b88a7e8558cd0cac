// Counts of strings of one to four characters (as keys, charkeys.h): how
// often each occurs and on how many pages. An open-addressing table of
// 24-byte entries, since a two-character list of a whole work holds
// millions of strings and a node-based map would take several times the
// memory and time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nadr {

// A string of up to four keys packed into 64 bits. Keys are below 2^17
// (format::kSlotCount), so three fit as they are; four need the dense ids
// of a GramPacker.
class GramPacker {
 public:
  explicit GramPacker(std::uint32_t n) : m_n(n) {}
  std::uint32_t n() const { return m_n; }
  // The packed form of keys[0 .. n); false when a fourth-character string
  // meets more distinct characters than 16 bits can tell apart.
  bool Pack(const std::uint32_t* keys, std::uint64_t& packed);
  std::u32string Unpack(std::uint64_t packed) const;

 private:
  std::uint32_t m_n;
  std::vector<std::uint32_t> m_idOfKey;  // four-character strings only
  std::vector<std::uint32_t> m_keyOfId;
};

class GramTable {
 public:
  struct Entry {
    std::uint64_t key = 0;  // packed + 1; 0: empty
    std::uint32_t freq = 0;
    std::uint32_t pages = 0;
    std::uint32_t lastDoc = 0;  // + 1, so that document 0 counts its page
  };

  // `usedBits`: the top bits of the hash that already chose this table
  // among others (GramCounter), so that its slots are spread by the rest;
  // 2^`sizeBits` slots to start with.
  explicit GramTable(int usedBits = 0, int sizeBits = 10);
  // Spreads keys (packed + 1) by their top bits.
  static std::uint64_t GramHash(std::uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }
  // Counts one occurrence of `packed` in document `doc`.
  void Add(std::uint64_t packed, std::uint32_t doc) {
    Entry& e = Slot(packed);
    ++e.freq;
    if (e.lastDoc != doc + 1) {
      ++e.pages;
      e.lastDoc = doc + 1;
    }
  }
  // The entry of `packed`, or null.
  Entry* Find(std::uint64_t packed);
  // Inserts `packed` with no count yet.
  Entry& Insert(std::uint64_t packed) { return Slot(packed); }
  std::size_t size() const { return m_size; }
  // The filled entries, in no order; their keys are packed + 1.
  template <class F>
  void ForEach(F&& f) const {
    for (const Entry& e : m_entries)
      if (e.key != 0) f(e.key - 1, e);
  }

 private:
  Entry& Slot(std::uint64_t packed);
  void Grow();
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((GramHash(key) << m_usedBits) >> m_shift);
  }

  std::vector<Entry> m_entries;
  std::size_t m_size = 0;
  int m_usedBits = 0;
  int m_shift = 0;
};

// Counts a long run of strings, such as every two-character string of a
// whole work (27 million, 3 million distinct), in the order of their
// documents. One table that size misses the cache on nearly every count
// and, while it doubles, holds its old and new arrays at once. Here the
// strings are first dealt by the top bits of their hash into small
// buffers, and a full buffer is counted in one go into a table of its own:
// each of those tables is small enough to stay in cache while a buffer
// goes in, and grows on its own, so growing costs little memory. A
// buffer keeps the document order, so the page counts stay exact.
class GramCounter {
 public:
  GramCounter();
  void Add(std::uint64_t packed, std::uint32_t doc) {
    const std::size_t part = static_cast<std::size_t>(GramTable::GramHash(packed + 1) >> (64 - kPartBits));
    std::uint32_t& held = m_held[part];
    m_pending[part * kBatch + held] = {packed, doc};
    if (++held == kBatch) Flush(part);
  }
  // Counts what the buffers still hold; call before size() and ForEach.
  void Finish();
  std::size_t size() const;
  // The filled entries, in no order; their keys are packed + 1.
  template <class F>
  void ForEach(F&& f) const {
    for (const GramTable& t : m_tables) t.ForEach(f);
  }

 private:
  static constexpr int kPartBits = 10;
  static constexpr std::size_t kParts = std::size_t{1} << kPartBits;
  // Strings held per table before they are counted: enough to pay for
  // bringing the table into cache, little enough that all buffers together
  // stay at 16 MiB.
  static constexpr std::uint32_t kBatch = 1024;
  // A short range fills few slots of so many tables.
  static constexpr int kFirstSizeBits = 6;
  struct Pending {
    std::uint64_t packed;
    std::uint32_t doc;
  };
  void Flush(std::size_t part);

  std::vector<GramTable> m_tables;
  // kBatch per table, left unwritten until used: a short range touches
  // little of it.
  std::unique_ptr<Pending[]> m_pending;
  std::vector<std::uint32_t> m_held;
};

}  // namespace nadr
