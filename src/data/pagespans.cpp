#include "data/pagespans.h"

#include <algorithm>
#include <filesystem>

#include "text/codeconverter.h"
#include "data/filelist.h"
#include "data/format.h"

namespace nadr {

namespace {

void AppendNumber(std::uint32_t v, std::vector<unsigned char>& out) {
  if (v < 0x80) {
    out.push_back(static_cast<unsigned char>(v));
  } else if (v < 0x4000) {
    out.push_back(static_cast<unsigned char>(0x80 | v >> 8));
    out.push_back(static_cast<unsigned char>(v));
  } else {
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
    m_at = m_b.size();
    return 0;
  }
  std::span<const unsigned char> m_b;
  std::size_t m_at = 0;
  bool m_failed = false;
};

}  // namespace

PageSpans PageSpansOf(const std::vector<IndexedChar>& chars) {
  PageSpans spans;
  for (const IndexedChar& c : chars) {
    if (c.inAnnotation) {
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
  AppendNumber(static_cast<std::uint32_t>(spans.notes.size()), entries);
  std::uint32_t end = 0;
  for (const PositionSpan& s : spans.notes) {
    AppendNumber(s.begin - end, entries);
    AppendNumber(s.end - s.begin, entries);
    end = s.end;
  }
  AppendNumber(static_cast<std::uint32_t>(spans.punctuation.size()), entries);
  end = 0;
  for (std::uint32_t p : spans.punctuation) {
    AppendNumber(p - end, entries);
    end = p + 1;
  }
}

std::uint64_t SpansTieChecksum(std::span<const unsigned char> records, std::span<const unsigned char> texts) {
  std::uint64_t h = format::kFnv1a64Basis;
  for (std::span<const unsigned char> file : {records, texts}) {
    constexpr std::size_t n = format::kSpansTieBytes;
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
  if (format::LoadU64(p + 16) != records.size() || format::LoadU64(p + 24) != texts.size() ||
      format::LoadU64(p + 32) != SpansTieChecksum(records, texts))
    return "made for other page files (sizes or checksum of Index-fl.h and Index-fl.cnt differ)";
  return {};
}

std::vector<unsigned char> EncodeSpansFile(std::span<const unsigned char> records, std::span<const unsigned char> texts,
                                           std::span<const std::uint32_t> entryEnds,
                                           std::span<const unsigned char> entries) {
  const std::size_t sectionSize = 4 + 4 * entryEnds.size() + entries.size();
  const std::size_t sectionAt = format::kSpansHeaderSize + format::kSpansSectionEntrySize;
  std::vector<unsigned char> out(sectionAt + 4 + 4 * entryEnds.size());
  unsigned char* p = out.data();
  std::copy(std::begin(format::kSpansMagic), std::end(format::kSpansMagic), p);
  format::StoreU32(p + 8, format::kSpansVersion);
  format::StoreU32(p + 12, 1);
  format::StoreU64(p + 16, records.size());
  format::StoreU64(p + 24, texts.size());
  format::StoreU64(p + 32, SpansTieChecksum(records, texts));
  format::StoreU32(p + 40, format::kSpansSectionPages);
  format::StoreU32(p + 44, 0);
  format::StoreU32(p + 48, static_cast<std::uint32_t>(sectionAt));
  format::StoreU32(p + 52, static_cast<std::uint32_t>(sectionSize));
  format::StoreU32(p + sectionAt, static_cast<std::uint32_t>(entryEnds.size()));
  for (std::size_t i = 0; i < entryEnds.size(); ++i) format::StoreU32(p + sectionAt + 4 + 4 * i, entryEnds[i]);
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
  if (s.ok()) m_File = std::move(file);  // the mapping stays where it is
  return s;
}

Status CPageSpans::OpenBytes(std::span<const unsigned char> bytes, std::span<const unsigned char> records,
                             std::span<const unsigned char> texts, std::string name) {
  Close();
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
  if (format::kSpansHeaderSize + sections * format::kSpansSectionEntrySize > bytes.size())
    return corrupt(std::to_string(sections) + " sections do not fit the file");
  for (std::uint64_t i = 0; i < sections; ++i) {
    const unsigned char* e = p + format::kSpansHeaderSize + i * format::kSpansSectionEntrySize;
    if (format::LoadU32(e) != format::kSpansSectionPages) continue;
    const std::uint64_t at = format::LoadU32(e + 8), length = format::LoadU32(e + 12);
    if (at + length > bytes.size() || length < 4)
      return corrupt("section " + std::to_string(i) + " (bytes " + std::to_string(at) + ".." +
                     std::to_string(at + length) + ") lies outside the file");
    const std::uint64_t docs = format::LoadU32(p + at);
    if (4 + 4 * docs > length)
      return corrupt("the page table of " + std::to_string(docs) + " pages passes its section");
    m_nDocs = static_cast<std::uint32_t>(docs);
    m_Ends = bytes.subspan(static_cast<std::size_t>(at + 4), static_cast<std::size_t>(4 * docs));
    m_Entries =
        bytes.subspan(static_cast<std::size_t>(at + 4 + 4 * docs), static_cast<std::size_t>(length - 4 - 4 * docs));
    m_bHas = true;
    return {};
  }
  return corrupt("no page spans section");
}

void CPageSpans::Close() {
  m_File.Close();
  m_Ends = {};
  m_Entries = {};
  m_nDocs = 0;
  m_bHas = false;
}

std::span<const unsigned char> CPageSpans::Entry(std::uint32_t doc) const {
  if (!m_bHas || doc >= m_nDocs) return {};
  const std::uint32_t begin = doc == 0 ? 0 : format::LoadU32(m_Ends.data() + 4 * std::size_t{doc - 1});
  const std::uint32_t end = format::LoadU32(m_Ends.data() + 4 * std::size_t{doc});
  if (begin > end || end > m_Entries.size()) return {};
  return m_Entries.subspan(begin, end - begin);
}

bool CPageSpans::ReadPage(std::uint32_t doc, PageSpans& out) const {
  out.notes.clear();
  out.punctuation.clear();
  EntryReader r(Entry(doc));
  std::uint64_t end = 0;
  for (std::uint32_t n = r.Number(); n > 0 && r.ok(); --n) {
    const std::uint64_t begin = end + r.Number();
    end = begin + r.Number();
    if (end > UINT32_MAX) return false;
    out.notes.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
  }
  end = 0;
  for (std::uint32_t m = r.Number(); m > 0 && r.ok(); --m) {
    const std::uint64_t at = end + r.Number();
    if (at >= UINT32_MAX) return false;
    out.punctuation.push_back(static_cast<std::uint32_t>(at));
    end = at + 1;
  }
  if (!r.ok() || !r.AtEnd()) {
    out.notes.clear();
    out.punctuation.clear();
    return false;
  }
  return true;
}

bool CPageSpans::ReadSkips(std::uint32_t doc, bool notes, bool punctuation, std::vector<PositionSpan>& out) const {
  out.clear();
  PageSpans page;
  if (!ReadPage(doc, page)) return false;
  SkipsOf(page, notes, punctuation, out);
  return true;
}

void SkipsOf(const PageSpans& page, bool notes, bool punctuation, std::vector<PositionSpan>& out) {
  out.clear();
  std::size_t n = 0, m = 0;
  const std::size_t nn = notes ? page.notes.size() : 0, mm = punctuation ? page.punctuation.size() : 0;
  while (n < nn || m < mm) {
    PositionSpan next;
    if (m == mm || (n < nn && page.notes[n].begin < page.punctuation[m])) {
      next = page.notes[n++];
    } else {
      next = {page.punctuation[m], page.punctuation[m] + 1};
      ++m;
    }
    if (!out.empty() && next.begin <= out.back().end)
      out.back().end = std::max(out.back().end, next.end);
    else
      out.push_back(next);
  }
}

}  // namespace nadr
