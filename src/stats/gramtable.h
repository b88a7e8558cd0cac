// Counts of strings of one to four characters (as keys, charkeys.h): how
// often each occurs and on how many pages. An open-addressing table of
// 24-byte entries, since a two-character list of a whole work holds
// millions of strings and a node-based map would take several times the
// memory and time.
#pragma once

#include <cstdint>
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

  GramTable();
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
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
  }

  std::vector<Entry> m_entries;
  std::size_t m_size = 0;
  int m_shift = 0;
};

}  // namespace nadr
