/*
 * Encodes, opens and decodes the positions of each page that a phrase reads through, and converts
 * positions between page numbering and renumbered numbering. On the way out, spans become entries
 * of short numbers holding distances, and the entries are wrapped with a header, a section table
 * and a table of entry ends. On the way in, the header, the tie to the page files and the section
 * bounds are checked once, and the object keeps only views into the bytes. Entries are decoded
 * anew for each page asked for, so damage inside one shows up there and not at opening.
 */
#include "data/pagespans.h"

#include <algorithm>
#include <filesystem>

#include "text/codeconverter.h"
#include "data/filelist.h"
#include "data/format.h"

namespace nadr {

namespace {

// The first byte tells the length: below 0x80 the number is that byte, from 0x80 one more byte
// follows, from 0xC0 two more. For example, 300 (0x12C) becomes 0x81 0x2C.
void AppendNumber(std::uint32_t v, std::vector<unsigned char>& out) {
  if (v < 0x80) {
    out.push_back(static_cast<unsigned char>(v));
  } else if (v < 0x4000) {
    out.push_back(static_cast<unsigned char>(0x80 | v >> 8));
    out.push_back(static_cast<unsigned char>(v));
  } else {
    // Three bytes leave 22 bits beside the 0xC0 mark, so a value above the maximum is stored as
    // the maximum.
    v = std::min(v, format::kMaxNumber);
    out.push_back(static_cast<unsigned char>(0xC0 | v >> 16));
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
  }
}

// Reads numbers from one entry; the first read past its end fails it and
// every later read gives 0.
class EntryReader {
 public:
  explicit EntryReader(std::span<const unsigned char> bytes) : m_b(bytes) {}
  std::uint32_t Number() {
    if (m_at >= m_b.size()) return Fail();
    const std::uint32_t b0 = m_b[m_at];
    const std::size_t used = b0 < 0x80 ? 1 : b0 < 0xC0 ? 2 : 3;
    // Checked before the later bytes are touched, so a number cut off by the end of the entry
    // fails. With both bytes there, 0x81 0x2C gives (0x81 - 0x80) << 8 | 0x2C, which is 300 again.
    if (m_at + used > m_b.size()) return Fail();
    std::uint32_t v = used == 1   ? b0
                      : used == 2 ? (b0 - 0x80) << 8 | m_b[m_at + 1]
                                  : (b0 - 0xC0) << 16 | std::uint32_t{m_b[m_at + 1]} << 8 | m_b[m_at + 2];
    m_at += used;
    return v;
  }
  bool ok() const { return !m_failed; }
  bool AtEnd() const { return m_at == m_b.size(); }

 private:
  std::uint32_t Fail() {
    m_failed = true;
    // At the end, every later Number() fails on its first test. AtEnd() is then true as well, so a
    // caller must ask ok() too before it takes an entry as complete.
    m_at = m_b.size();
    return 0;
  }
  std::span<const unsigned char> m_b;
  std::size_t m_at = 0;
  bool m_failed = false;
};

// A list of annotations as an entry holds it: their count, then each as
// (start - end of the previous one, length).
void AppendNotes(const std::vector<PositionSpan>& notes, std::vector<unsigned char>& out) {
  AppendNumber(static_cast<std::uint32_t>(notes.size()), out);
  std::uint32_t end = 0;
  for (const PositionSpan& s : notes) {
    // Notes [5,8) and [10,11) are written as 2, 5, 3, 2, 1. They must be ascending and must not
    // overlap, or the unsigned difference wraps.
    AppendNumber(s.begin - end, out);
    AppendNumber(s.end - s.begin, out);
    end = s.end;
  }
}

// Reads what AppendNotes wrote into `out`; false when it runs past the
// entry or past the positions a page has.
bool ReadNotes(EntryReader& r, std::vector<PositionSpan>& out) {
  // 64 bits wide, so that the sums below cannot wrap before they are compared with UINT32_MAX.
  std::uint64_t end = 0;
  // A damaged count can be huge; the loop still ends as soon as the entry's bytes run out. On
  // false, `out` may hold part of a list, which the callers clear.
  for (std::uint32_t n = r.Number(); n > 0 && r.ok(); --n) {
    const std::uint64_t begin = end + r.Number();
    end = begin + r.Number();
    if (end > UINT32_MAX) return false;
    out.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  }
  return r.ok();
}

// Lowers each boundary of `notes` (ascending) by the punctuation before it
// and joins the notes that meet once it is left out; a note of nothing but
// punctuation goes. `next(p)` sets p to the next punctuation position,
// ascending, and is false after the last.
template <class NextPunctuation>
void RenumberNotes(std::vector<PositionSpan>& notes, NextPunctuation& next) {
  std::uint64_t pending = 0;
  bool more = next(pending);
  std::uint32_t seen = 0;
  // Counts the punctuation before `pos`. The count only moves forward, so positions must be asked
  // for in ascending order; in return, one pass over the punctuation serves all notes.
  auto before = [&](std::uint32_t pos) {
    for (; more && pending < pos; more = next(pending)) ++seen;
    return seen;
  };
  // Notes are rewritten in place: `kept` never passes i, so no note is overwritten before it is
  // read. With punctuation at 5, notes [2,5) and [6,8) become [2,5) and [5,7), which meet and are
  // joined as [2,7).
  std::size_t kept = 0;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const PositionSpan note = notes[i];
    const std::uint32_t begin = note.begin - before(note.begin);
    const std::uint32_t end = note.end - before(note.end);
    // A note [4,5) whose only position is punctuation gets begin 4 - 0 and end 5 - 1, both 4, and
    // is dropped here.
    if (end <= begin) continue;
    if (kept > 0 && notes[kept - 1].end == begin)
      notes[kept - 1].end = end;
    else
      notes[kept++] = {begin, end};
  }
  notes.resize(kept);
}

}  // namespace

PageSpans PageSpansOf(const std::vector<IndexedChar>& chars) {
  PageSpans spans;
  for (const IndexedChar& c : chars) {
    if (c.inAnnotation) {
      // Relies on characters coming in ascending position: annotation characters at 3, 4, 5 and 9
      // give the notes [3,6) and [9,10).
      if (!spans.notes.empty() && spans.notes.back().end == c.position)
        spans.notes.back().end = c.position + 1;
      else
        spans.notes.push_back({c.position, c.position + 1});
    }
    // Punctuation inside an annotation too: a phrase of the annotations
    // reads through it as one of the main text does.
    if (IsPunctuation(c.codePoint)) spans.punctuation.push_back(c.position);
  }
  return spans;
}

void AppendPageSpans(const PageSpans& spans, std::vector<unsigned char>& entries) {
  AppendNotes(spans.notes, entries);
  AppendNumber(static_cast<std::uint32_t>(spans.punctuation.size()), entries);
  std::uint32_t end = 0;
  for (std::uint32_t p : spans.punctuation) {
    AppendNumber(p - end, entries);
    // Distances count from one past the previous position, so neighbours cost a 0: 7, 8, 12 are
    // written as 3 (the count), 7, 0, 3. ReadPage and ReadRenumberedNotes add the same 1 back.
    end = p + 1;
  }
}

std::uint64_t SpansTieChecksum(std::span<const unsigned char> records, std::span<const unsigned char> texts) {
  std::uint64_t h = format::kFnv1a64Basis;
  // One hash runs on through both files, so writer and reader must pass them in the same order.
  for (std::span<const unsigned char> file : {records, texts}) {
    constexpr std::size_t n = format::kSpansTieBytes;
    // Up to 2 * n bytes are hashed whole; beyond that the first and last n bytes cannot overlap,
    // and the rest is not read.
    if (file.size() <= 2 * n) {
      h = format::Fnv1a64(file.data(), file.size(), h);
    } else {
      h = format::Fnv1a64(file.data(), n, h);
      h = format::Fnv1a64(file.data() + file.size() - n, n, h);
    }
  }
  return h;
}

std::string StaleSpansReason(std::span<const unsigned char> bytes, std::span<const unsigned char> records,
                             std::span<const unsigned char> texts) {
  if (bytes.size() < format::kSpansHeaderSize ||
      !std::equal(std::begin(format::kSpansMagic), std::end(format::kSpansMagic), bytes.begin()))
    return {};
  const unsigned char* p = bytes.data();
  const std::uint32_t version = format::LoadU32(p + 8);
  if (version != format::kSpansVersion)
    return "version " + std::to_string(version) + ", this reader knows version " +
           std::to_string(format::kSpansVersion);
  // The sizes are compared first, so the page files' bytes are read for the checksum only when
  // both sizes agree.
  if (format::LoadU64(p + 16) != records.size() || format::LoadU64(p + 24) != texts.size() ||
      format::LoadU64(p + 32) != SpansTieChecksum(records, texts))
    return "made for other page files (sizes or checksum of Index-fl.h and Index-fl.cnt differ)";
  return {};
}

std::vector<unsigned char> EncodeSpansFile(std::span<const unsigned char> records, std::span<const unsigned char> texts,
                                           std::span<const std::uint32_t> entryEnds,
                                           std::span<const unsigned char> entries,
                                           std::span<const SpansSectionSize> after) {
  const std::size_t sections = 1 + after.size();
  const std::size_t pagesAt = format::kSpansHeaderSize + sections * format::kSpansSectionEntrySize;
  // A u32 count, a u32 end for each page, then the entries: 3 pages with 20 bytes of entries take
  // 4 + 12 + 20 = 36 bytes.
  const std::uint64_t pagesSize = 4 + 4 * std::uint64_t{entryEnds.size()} + entries.size();
  std::uint64_t total = pagesAt + pagesSize;
  for (const SpansSectionSize& a : after) total += a.size;
  // Offsets and sizes are stored as u32 below; the total is summed in 64 bits so that this test
  // sees the true size.
  if (total > 0xFFFFFFFFull) return {};
  // Sized for everything up to the entries, so `p` stays valid until they are appended at the end;
  // that insert may move the buffer.
  std::vector<unsigned char> out(pagesAt + 4 + 4 * entryEnds.size());
  unsigned char* p = out.data();
  std::copy(std::begin(format::kSpansMagic), std::end(format::kSpansMagic), p);
  format::StoreU32(p + 8, format::kSpansVersion);
  format::StoreU32(p + 12, static_cast<std::uint32_t>(sections));
  format::StoreU64(p + 16, records.size());
  format::StoreU64(p + 24, texts.size());
  format::StoreU64(p + 32, SpansTieChecksum(records, texts));
  std::uint64_t at = pagesAt;
  // Writes table row i and moves `at` past that section, so the calls must follow the order of the
  // sections in the file.
  auto addSection = [&](std::size_t i, std::uint32_t id, std::uint64_t size) {
    unsigned char* e = p + format::kSpansHeaderSize + i * format::kSpansSectionEntrySize;
    format::StoreU32(e, id);
    format::StoreU32(e + 4, 0);
    format::StoreU32(e + 8, static_cast<std::uint32_t>(at));
    format::StoreU32(e + 12, static_cast<std::uint32_t>(size));
    at += size;
  };
  addSection(0, format::kSpansSectionPages, pagesSize);
  for (std::size_t i = 0; i < after.size(); ++i) addSection(1 + i, after[i].id, after[i].size);
  format::StoreU32(p + pagesAt, static_cast<std::uint32_t>(entryEnds.size()));
  for (std::size_t i = 0; i < entryEnds.size(); ++i) format::StoreU32(p + pagesAt + 4 + 4 * i, entryEnds[i]);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

Status CPageSpans::Open(const std::string& folder, const CFileList& files) {
  Close();
  const std::string path = JoinPath(folder, format::kSpansFileName);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {};
  DataFile file;
  if (Status s = file.Open(path); !s.ok()) return s;
  Status s = OpenBytes(file.bytes(), files.RecordBytes(), files.TextBytes(), path);
  // Moved in only now, because OpenBytes begins with Close(), which closes m_File.
  if (s.ok()) m_File = std::move(file);  // the mapping stays where it is
  return s;
}

Status CPageSpans::OpenBytes(std::span<const unsigned char> bytes, std::span<const unsigned char> records,
                             std::span<const unsigned char> texts, std::string name) {
  Close();
  // Sections read before the fault have already set their views; Close() drops them, so a failed
  // open leaves nothing half loaded.
  auto corrupt = [&](std::string what) {
    Close();
    return Status::Corrupt(std::move(what)).InFile(name).Advise(kAdviseRebuild);
  };
  if (bytes.size() < format::kSpansHeaderSize ||
      !std::equal(std::begin(format::kSpansMagic), std::end(format::kSpansMagic), bytes.begin()))
    return corrupt("not a page spans file (no \"NADRSPAN\" at its start)");
  if (std::string stale = StaleSpansReason(bytes, records, texts); !stale.empty()) return corrupt(std::move(stale));
  const unsigned char* p = bytes.data();
  const std::uint64_t sections = format::LoadU32(p + 12);
  // Must hold before the loop, which reads the table rows without further checks. The count is 64
  // bits wide, so the product cannot wrap.
  if (format::kSpansHeaderSize + sections * format::kSpansSectionEntrySize > bytes.size())
    return corrupt(std::to_string(sections) + " sections do not fit the file");
  for (std::uint64_t i = 0; i < sections; ++i) {
    const unsigned char* e = p + format::kSpansHeaderSize + i * format::kSpansSectionEntrySize;
    const std::uint64_t at = format::LoadU32(e + 8), length = format::LoadU32(e + 12);
    if (at + length > bytes.size())
      return corrupt("section " + std::to_string(i) + " (bytes " + std::to_string(at) + ".." +
                     std::to_string(at + length) + ") lies outside the file");
    const auto body = bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    // ReadSection ignores an id it does not know, so a file with further sections still opens.
    if (std::string bad = ReadSection(format::LoadU32(e), body); !bad.empty())
      return corrupt("section " + std::to_string(i) + ": " + bad);
  }
  if (!m_bHas) return corrupt("no page spans section");
  // Compared after the loop, since the sections may stand in any order. EntryOf checks a page
  // number against m_nDocs alone, so this table must cover exactly as many pages.
  if (!m_RenumberedEnds.empty() && m_nRenumberedDocs != m_nDocs)
    return corrupt("renumbered annotations of " + std::to_string(m_nRenumberedDocs) + " pages, spans of " +
                   std::to_string(m_nDocs));
  // MayHaveNotes indexes the bits by any page below m_nDocs, so a map too short for that is
  // dropped and the answer becomes true for every page. 10 pages need (10 + 7) / 8 = 2 bytes.
  if (!m_Noted.empty() && m_Noted.size() < (std::size_t{m_nDocs} + 7) / 8) m_Noted = {};
  return {};
}

// Takes in one section the reader knows; what is wrong with it, or empty.
std::string CPageSpans::ReadSection(std::uint32_t id, std::span<const unsigned char> body) {
  if (id == format::kSpansSectionPages) {
    if (body.size() < 4) return "the page table has no count";
    const std::uint64_t docs = format::LoadU32(body.data());
    // Only the fit of the table is checked here; whether the ends ascend and stay inside the
    // entries is left to EntryOf, which keeps opening cheap.
    if (4 + 4 * docs > body.size()) return "the page table of " + std::to_string(docs) + " pages passes its section";
    m_nDocs = static_cast<std::uint32_t>(docs);
    m_Ends = body.subspan(4, static_cast<std::size_t>(4 * docs));
    m_Entries = body.subspan(static_cast<std::size_t>(4 + 4 * docs));
    m_bHas = true;
  } else if (id == format::kSpansSectionLists) {
    if (body.size() < format::kSpansListsPrefixSize) return "renumbered lists without their index type";
    const std::uint32_t type = format::LoadU32(body.data());
    const std::uint64_t headerSize = format::LoadU32(body.data() + 4);
    // `type` indexes the arrays of header and posting views below, so it is bounded first.
    if (type > format::kMainText) return "renumbered lists of index type " + std::to_string(type);
    if (format::kSpansListsPrefixSize + headerSize > body.size())
      return "a header of " + std::to_string(headerSize) + " bytes passes its section";
    m_ListHeaders[type] = body.subspan(format::kSpansListsPrefixSize, static_cast<std::size_t>(headerSize));
    // The postings have no length of their own: they are whatever follows the header up to the
    // section's end.
    m_ListPostings[type] = body.subspan(static_cast<std::size_t>(format::kSpansListsPrefixSize + headerSize));
  } else if (id == format::kSpansSectionRenumberedNotes) {
    if (body.size() < 4) return "the renumbered annotations have no count";
    const std::uint64_t docs = format::LoadU32(body.data());
    if (4 + 4 * docs > body.size())
      return "the renumbered annotations of " + std::to_string(docs) + " pages pass their section";
    m_nRenumberedDocs = static_cast<std::uint32_t>(docs);
    m_RenumberedEnds = body.subspan(4, static_cast<std::size_t>(4 * docs));
    m_RenumberedEntries = body.subspan(static_cast<std::size_t>(4 + 4 * docs));
  } else if (id == format::kSpansSectionNoted) {
    if (body.size() < 4) return "the pages with annotations have no count";
    const std::uint64_t docs = format::LoadU32(body.data());
    if (4 + (docs + 7) / 8 > body.size()) return "the pages with annotations pass their section";
    m_Noted = body.subspan(4, static_cast<std::size_t>((docs + 7) / 8));
  }
  return {};
}

bool CPageSpans::Lists(int type, std::span<const unsigned char>& header,
                       std::span<const unsigned char>& postings) const {
  // An empty header view stands for lists that are not there; the two outputs are then left as
  // they were.
  if (!m_bHas || type < 0 || type > format::kMainText || m_ListHeaders[type].empty()) return false;
  header = m_ListHeaders[type];
  postings = m_ListPostings[type];
  return true;
}

void CPageSpans::Close() {
  // The views below may point into this mapping, so they are dropped together with it. OpenBytes
  // also starts from here, so a section absent from the new bytes cannot keep a view of the old
  // ones.
  m_File.Close();
  m_Ends = {};
  m_Entries = {};
  for (int t = 0; t < 3; ++t) {
    m_ListHeaders[t] = {};
    m_ListPostings[t] = {};
  }
  m_Noted = {};
  m_RenumberedEnds = {};
  m_RenumberedEntries = {};
  m_nRenumberedDocs = 0;
  m_nDocs = 0;
  m_bHas = false;
}

std::span<const unsigned char> CPageSpans::Entry(std::uint32_t doc) const {
  // An empty span is not the entry of a page without spans, which is two zero counts. It makes the
  // first Number() fail, so ReadPage answers false.
  if (!m_bHas) return {};
  return EntryOf(m_Ends, m_Entries, doc);
}

std::span<const unsigned char> CPageSpans::EntryOf(std::span<const unsigned char> ends,
                                                   std::span<const unsigned char> entries, std::uint32_t doc) const {
  if (doc >= m_nDocs) return {};
  // An entry begins where the previous page's ends: with ends 2, 9, 11, page 1 has bytes 2 to 8.
  const std::uint32_t begin = doc == 0 ? 0 : format::LoadU32(ends.data() + 4 * std::size_t{doc - 1});
  const std::uint32_t end = format::LoadU32(ends.data() + 4 * std::size_t{doc});
  // Ends that descend or pass the entries give an empty entry, so a damaged table fails only the
  // pages it touches.
  if (begin > end || end > entries.size()) return {};
  return entries.subspan(begin, end - begin);
}

bool CPageSpans::ReadPage(std::uint32_t doc, PageSpans& out) const {
  out.notes.clear();
  out.punctuation.clear();
  EntryReader r(Entry(doc));
  if (!ReadNotes(r, out.notes)) {
    out.notes.clear();
    return false;
  }
  std::uint64_t end = 0;
  for (std::uint32_t m = r.Number(); m > 0 && r.ok(); --m) {
    const std::uint64_t at = end + r.Number();
    if (at >= UINT32_MAX) return false;
    out.punctuation.push_back(static_cast<std::uint32_t>(at));
    end = at + 1;
  }
  // Bytes left over mean that the counts do not match the entry, so all of it is refused, even
  // though the numbers could be read.
  if (!r.ok() || !r.AtEnd()) {
    out.notes.clear();
    out.punctuation.clear();
    return false;
  }
  return true;
}

void CPageSpans::ReadRenumberedNotes(std::uint32_t doc, std::vector<PositionSpan>& out) const {
  out.clear();
  // Section 4 holds the notes already lowered, with no punctuation after them, so the entry must
  // end right behind the notes.
  if (!m_RenumberedEnds.empty()) {
    EntryReader r(EntryOf(m_RenumberedEnds, m_RenumberedEntries, doc));
    if (!ReadNotes(r, out) || !r.AtEnd()) out.clear();
    return;
  }
  EntryReader r(Entry(doc));
  if (!ReadNotes(r, out)) return out.clear();
  // The punctuation is read as the notes are lowered, never kept.
  std::uint32_t left = r.Number();
  std::uint64_t at = 0;
  bool tooFar = false;
  // Goes on with the reader where the notes ended, giving RenumberNotes one punctuation position
  // at a time. It works only because the entry stores the notes before the punctuation.
  auto next = [&](std::uint64_t& p) {
    if (tooFar || left == 0 || !r.ok()) return false;
    --left;
    at += r.Number();
    if (at >= UINT32_MAX) {
      tooFar = true;
      return false;
    }
    // Hands out `at` and steps one past it, from where the next distance counts.
    p = at++;
    return true;
  };
  RenumberNotes(out, next);
  // The rest of the punctuation, read to find the entry's end.
  std::uint64_t rest = 0;
  // RenumberNotes stops asking once the punctuation reaches the last note's end, so damage behind
  // that point would go unnoticed without this loop.
  while (next(rest)) {
  }
  if (tooFar || !r.ok() || !r.AtEnd()) out.clear();
}

bool CPageSpans::ReadSkips(std::uint32_t doc, bool notes, bool punctuation, std::vector<PositionSpan>& out) const {
  out.clear();
  PageSpans page;
  // The page is decoded even when both flags are false, so the result still tells whether its
  // entry could be read.
  if (!ReadPage(doc, page)) return false;
  SkipsOf(page, notes, punctuation, out);
  return true;
}

void SkipsOf(const PageSpans& page, bool notes, bool punctuation, std::vector<PositionSpan>& out) {
  out.clear();
  std::size_t n = 0, m = 0;
  // A kind not asked for counts as an empty list, which lets one merge loop serve every
  // combination.
  const std::size_t nn = notes ? page.notes.size() : 0, mm = punctuation ? page.punctuation.size() : 0;
  while (n < nn || m < mm) {
    PositionSpan next;
    // `m == mm` is tested first, so the punctuation is not read past its end once only notes
    // remain.
    if (m == mm || (n < nn && page.notes[n].begin < page.punctuation[m])) {
      next = page.notes[n++];
    } else {
      next = {page.punctuation[m], page.punctuation[m] + 1};
      ++m;
    }
    // Spans that overlap or merely touch become one. Note [3,6) with punctuation at 4 and 6 gives
    // [3,7): the max keeps 4's end, 5, from shortening the note, and 6 extends it.
    if (!out.empty() && next.begin <= out.back().end)
      out.back().end = std::max(out.back().end, next.end);
    else
      out.push_back(next);
  }
}

void RenumberPositions(std::span<const std::uint32_t> positions, std::span<const PositionSpan> skips,
                       std::vector<std::uint32_t>& out) {
  out.clear();
  std::size_t s = 0;
  std::uint32_t skipped = 0;
  for (std::uint32_t p : positions) {
    // Both lists ascend, so each skip is passed once. With skips [2,4) and [7,8), positions 1, 3,
    // 5, 9 give 1, 3, 6: 3 lies inside a skip, 5 drops by 2 and 9 by 3.
    while (s < skips.size() && skips[s].end <= p) {
      skipped += skips[s].end - skips[s].begin;
      ++s;
    }
    if (s < skips.size() && skips[s].begin <= p) continue;
    out.push_back(p - skipped);
  }
}

std::uint32_t PositionBeforeRenumbering(std::uint32_t renumbered, std::span<const PositionSpan> skips) {
  std::uint32_t pos = renumbered;
  for (const PositionSpan& s : skips) {
    // A skip that starts exactly at `pos` still pushes it on, as no kept position lies inside a
    // skip. With skips [2,4) and [7,8), 2 goes back to 4, and 6 goes to 8 and then 9.
    if (s.begin > pos) break;
    pos += s.end - s.begin;
  }
  return pos;
}

void AppendRenumberedNotes(const PageSpans& page, std::vector<PositionSpan>& scratch,
                           std::vector<unsigned char>& entries) {
  // Overwrites `scratch`, so one buffer can serve page after page whatever it held before.
  RenumberedNotes(page, scratch);
  AppendNotes(scratch, entries);
}

std::vector<unsigned char> EncodeRenumberedNotesSection(std::span<const std::uint32_t> entryEnds,
                                                        std::span<const unsigned char> entries) {
  // Laid out as the page spans section is: count, ends, entries. The ends count from the first
  // entry byte, not from the section's start, so ends 3 and 5 make 4 + 8 + 5 = 17 bytes.
  std::vector<unsigned char> out(4 + 4 * entryEnds.size());
  format::StoreU32(out.data(), static_cast<std::uint32_t>(entryEnds.size()));
  for (std::size_t i = 0; i < entryEnds.size(); ++i) format::StoreU32(out.data() + 4 + 4 * i, entryEnds[i]);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

void RenumberedNotes(const PageSpans& page, std::vector<PositionSpan>& out) {
  // Copied because RenumberNotes works in place. ReadRenumberedNotes uses that same routine when
  // the file lacks section 4, so both ways lower the notes by the same rule.
  out = page.notes;
  std::size_t m = 0;
  auto next = [&](std::uint64_t& p) {
    if (m == page.punctuation.size()) return false;
    p = page.punctuation[m++];
    return true;
  };
  RenumberNotes(out, next);
}

}  // namespace nadr
