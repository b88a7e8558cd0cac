/*
 * AddEntry encodes one document's entry in m_Entry, and Append moves it into the slot's tail,
 * which FlushBlock writes out whenever it reaches a full block. Blocks of different slots
 * interleave in the postings file, so m_NextBlock links each to the next one of its list. Finish
 * flushes the partial tails and only then writes the header, which needs the final chains and
 * totals. Open comes first, Finish last.
 */
#include "data/postingwriter.h"

#include <cerrno>
#include <cstring>

#include "data/datafile.h"
#include "data/format.h"

namespace nadr {

using format::kBlockSize;

namespace {

// The top bits of the first byte tell the length: 0 for one byte, 10 for two, 11 for three, high
// byte first. 300 (0x12C) becomes 0x81 0x2C. The value must fit in 22 bits, or its high bits would
// be lost or run into the mark; AddEntry checks that.
void PutNumber(std::vector<unsigned char>& out, std::uint32_t v) {
  if (v < 0x80) {
    out.push_back(static_cast<unsigned char>(v));
  } else if (v < 0x4000) {
    out.push_back(static_cast<unsigned char>(0x80 | (v >> 8)));
    out.push_back(static_cast<unsigned char>(v));
  } else {
    out.push_back(static_cast<unsigned char>(0xC0 | (v >> 16)));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
  }
}

Status WriteError(const std::string& path) { return Status::Io(path + ": cannot write: " + std::strerror(errno)); }

}  // namespace

PostingWriter::~PostingWriter() {
  if (m_Postings) std::fclose(m_Postings);
}

Status PostingWriter::Open(const std::string& headerPath, const std::string& postingsPath) {
  m_HeaderPath = headerPath;
  m_PostingsPath = postingsPath;
  m_Slots.assign(format::kSlotCount, SlotList{});
  m_NextBlock.clear();
  m_Postings = OpenForWriting(postingsPath, m_Buffer);
  if (!m_Postings) return WriteError(postingsPath);
  return {};
}

// An entry is the document step, a two-byte length and the position steps. Documents 7 and then 12
// are stored as 7 and 5; positions 3, 10, 11 as 3, 7, 1.
Status PostingWriter::AddEntry(std::uint32_t slot, std::uint32_t doc, std::span<const std::uint32_t> positions,
                               const std::string& where) {
  SlotList& list = m_Slots[slot];
  std::uint32_t docDelta = list.docCount == 0 ? doc : doc - list.lastDoc;
  if (docDelta > format::kMaxNumber)
    return Status::Limit(where + ": document number step " + std::to_string(docDelta) +
                         " is above 4194303, the largest number the index can hold");
  m_Entry.clear();
  PutNumber(m_Entry, docDelta);
  const std::size_t lengthAt = m_Entry.size();
  // The byte length of the positions is known only once they are encoded, so its place is held
  // here and filled in below.
  m_Entry.resize(lengthAt + 2);
  std::uint32_t previous = 0;
  for (std::uint32_t p : positions) {
    std::uint32_t delta = p - previous;
    if (delta > format::kMaxNumber)
      return Status::Limit(where + ": position step " + std::to_string(delta) +
                           " is above 4194303, the largest number the index can hold");
    PutNumber(m_Entry, delta);
    previous = p;
  }
  const std::size_t positionBytes = m_Entry.size() - lengthAt - 2;
  if (positionBytes > format::kMaxPositionBytes)
    return Status::Limit(where + ": " + std::to_string(positionBytes) +
                         " bytes of positions for one character, above the limit of 65535");
  format::StoreU16(m_Entry.data() + lengthAt, static_cast<std::uint16_t>(positionBytes));
  // The list changes only after every limit has been checked, so a refused entry leaves its totals
  // and tail as they were.
  list.lastDoc = doc;
  ++list.docCount;
  list.occurrences += static_cast<std::uint32_t>(positions.size());
  return Append(list, m_Entry.data(), m_Entry.size());
}

void PostingWriter::Prefetch(std::span<const std::uint32_t> slots) const {
  // Two passes, because finding a tail's end reads the SlotList itself: the first pass gives those
  // structures time to arrive.
  for (std::uint32_t slot : slots) __builtin_prefetch(&m_Slots[slot], 1);
  for (std::uint32_t slot : slots) {
    const std::vector<unsigned char>& tail = m_Slots[slot].tail;
    __builtin_prefetch(tail.data() + tail.size(), 1);
  }
}

// An entry may straddle blocks: with 4090 bytes in the tail, a 10-byte entry puts 6 in this block
// and 4 in the next.
Status PostingWriter::Append(SlotList& list, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    std::size_t room = kBlockSize - list.tail.size();
    std::size_t n = size < room ? size : room;
    list.tail.insert(list.tail.end(), data, data + n);
    data += n;
    size -= n;
    if (list.tail.size() == kBlockSize) {
      if (Status s = FlushBlock(list); !s.ok()) return s;
    }
  }
  return {};
}

Status PostingWriter::FlushBlock(SlotList& list) {
  // A block's number is its place in the file, which holds as long as each write is matched by one
  // push to m_NextBlock.
  const std::uint32_t block = static_cast<std::uint32_t>(m_NextBlock.size());
  // Pads the partial tails that Finish flushes; a tail coming from Append is already full.
  list.tail.resize(kBlockSize, 0);
  if (std::fwrite(list.tail.data(), 1, kBlockSize, m_Postings) != kBlockSize) return WriteError(m_PostingsPath);
  m_NextBlock.push_back(format::kNoBlock);
  if (list.lastBlock == format::kNoBlock)
    list.headBlock = block;
  else
    m_NextBlock[list.lastBlock] = block;
  list.lastBlock = block;
  list.tail.clear();
  return {};
}

Status PostingWriter::Finish() {
  for (SlotList& list : m_Slots) {
    if (!list.tail.empty()) {
      if (Status s = FlushBlock(list); !s.ok()) return s;
    }
    list.tail.shrink_to_fit();
  }
  // Closing writes out what is still buffered, so a full disk may show only here. The pointer is
  // cleared either way, or the destructor would close the stream again.
  if (std::fclose(m_Postings) != 0) {
    m_Postings = nullptr;
    return WriteError(m_PostingsPath);
  }
  m_Postings = nullptr;

  std::vector<unsigned char> header(format::kNextBlockOffset + 4 * m_NextBlock.size());
  unsigned char* h = header.data();
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) {
    const SlotList& list = m_Slots[s];
    format::StoreU32(h + format::kHeadBlockOffset + 4 * std::size_t{s}, list.headBlock);
    // The 16-bit count stops at 65535: a list of 70000 documents stores 65535 instead of wrapping
    // to 4464.
    format::StoreU16(h + format::kDocCountTableOffset + 2 * std::size_t{s},
                     static_cast<std::uint16_t>(list.docCount > 0xFFFF ? 0xFFFF : list.docCount));
    format::StoreU32(h + format::kOccurrenceTableOffset + 4 * std::size_t{s}, list.occurrences);
    format::StoreU32(h + format::kLastDocOffset + 4 * std::size_t{s}, list.lastDoc);
  }
  for (std::size_t b = 0; b < m_NextBlock.size(); ++b)
    format::StoreU32(h + format::kNextBlockOffset + 4 * b, m_NextBlock[b]);
  std::FILE* f = std::fopen(m_HeaderPath.c_str(), "wb");
  if (!f) return WriteError(m_HeaderPath);
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) return WriteError(m_HeaderPath);
  m_Slots.clear();
  m_Slots.shrink_to_fit();
  return {};
}

}  // namespace nadr
