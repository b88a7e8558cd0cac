/*
 * Counts strings packed into 64-bit numbers. A GramPacker turns keys into such a number and back;
 * for four characters it hands out ids as it meets new keys, so the packer that packed a string
 * must also unpack it. GramCounter deals the numbers into buffers and flushes each buffer into its
 * own GramTable, and the counts are complete only after Finish.
 */
#include "stats/gramtable.h"

#include "stats/charkeys.h"

namespace nadr {

// The first key takes the highest bits: keys 1 and 2 pack to 1 * 2^17 + 2 = 131074.
bool GramPacker::Pack(const std::uint32_t* keys, std::uint64_t& packed) {
  packed = 0;
  if (m_n < 4) {
    for (std::uint32_t i = 0; i < m_n; ++i) packed = packed << 17 | keys[i];
    return true;
  }
  if (m_idOfKey.empty()) m_idOfKey.assign(CharKeys::kCount, UINT32_MAX);
  for (std::uint32_t i = 0; i < m_n; ++i) {
    std::uint32_t& id = m_idOfKey[keys[i]];
    if (id == UINT32_MAX) {
      // 0xFFFF stays unused so that packed + 1 cannot wrap.
      if (m_keyOfId.size() >= 0xFFFF) return false;
      id = static_cast<std::uint32_t>(m_keyOfId.size());
      m_keyOfId.push_back(keys[i]);
    }
    packed = packed << 16 | id;
  }
  return true;
}

std::u32string GramPacker::Unpack(std::uint64_t packed) const {
  std::u32string out(m_n, U'\0');
  const int bits = m_n < 4 ? 17 : 16;
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  for (std::uint32_t i = m_n; i-- > 0;) {
    const auto part = static_cast<std::uint32_t>(packed & mask);
    out[i] = static_cast<char32_t>(m_n < 4 ? part : m_keyOfId[part]);
    packed >>= bits;
  }
  return out;
}

GramTable::GramTable(int usedBits, int sizeBits)
    : m_entries(std::size_t{1} << sizeBits), m_usedBits(usedBits), m_shift(64 - sizeBits) {}

// The loop ends because Slot keeps about three tenths of the slots empty and entries are not
// removed.
GramTable::Entry* GramTable::Find(std::uint64_t packed) {
  const std::uint64_t key = packed + 1;
  const std::size_t mask = m_entries.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (m_entries[i].key == key) return &m_entries[i];
    if (m_entries[i].key == 0) return nullptr;
  }
}

GramTable::Entry& GramTable::Slot(std::uint64_t packed) {
  const std::uint64_t key = packed + 1;
  std::size_t mask = m_entries.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    if (m_entries[i].key == key) return m_entries[i];
    if (m_entries[i].key == 0) {
      // At seven tenths full the probes grow long; double first.
      if ((m_size + 1) * 10 > m_entries.size() * 7) {
        // Growing moves the entries, so the index and mask here are stale and the search starts
        // over; references to entries taken earlier no longer hold. Of 1024 slots 716 can fill,
        // and the next new string doubles them.
        Grow();
        return Slot(packed);
      }
      m_entries[i].key = key;
      ++m_size;
      return m_entries[i];
    }
  }
}

void GramTable::Grow() {
  std::vector<Entry> old(m_entries.size() * 2);
  old.swap(m_entries);
  // Twice the slots need one more bit of the hash, so the shift must drop before Home is called.
  --m_shift;
  const std::size_t mask = m_entries.size() - 1;
  for (const Entry& e : old) {
    if (e.key == 0) continue;
    std::size_t i = Home(e.key);
    while (m_entries[i].key != 0) i = (i + 1) & mask;
    m_entries[i] = e;
  }
}

GramCounter::GramCounter() : m_pending(new Pending[kParts * kBatch]), m_held(kParts, 0) {
  m_tables.reserve(kParts);
  for (std::size_t p = 0; p < kParts; ++p) m_tables.emplace_back(kPartBits, kFirstSizeBits);
}

void GramCounter::Flush(std::size_t part) {
  GramTable& table = m_tables[part];
  const Pending* pending = &m_pending[part * kBatch];
  for (std::uint32_t i = 0; i < m_held[part]; ++i) table.Add(pending[i].packed, pending[i].doc);
  m_held[part] = 0;
}

void GramCounter::Finish() {
  for (std::size_t p = 0; p < kParts; ++p) Flush(p);
}

// The hash sends a string to one table only, so the sum counts none twice.
std::size_t GramCounter::size() const {
  std::size_t n = 0;
  for (const GramTable& t : m_tables) n += t.size();
  return n;
}

}  // namespace nadr
