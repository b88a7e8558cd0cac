#include "data/checker.h"

#include <algorithm>

#include "data/contents.h"
#include "data/datafile.h"
#include "data/filelist.h"
#include "data/format.h"
#include "data/variants.h"

namespace nadr {

namespace {

using format::kBlockSize;

std::string FileName(std::string_view base, int type, std::string_view suffix) {
  return std::string(base) + std::string(format::IndexSuffix(type)) + std::string(suffix);
}

// Reads one posting list byte by byte along its chain, as the search does,
// and says where it first goes wrong.
class ListWalker {
 public:
  ListWalker(std::span<const unsigned char> postings, const std::vector<std::uint32_t>& next,
             std::vector<std::uint32_t>& owner, std::uint32_t slot)
      : m_postings(postings), m_next(next), m_owner(owner), m_slot(slot) {}

  // Empty when the list is sound.
  std::string Walk(std::uint32_t head, std::uint32_t lastDoc, std::uint32_t documents) {
    if (std::string e = Enter(head); !e.empty()) return e;
    std::uint32_t doc = 0;
    for (std::uint32_t entry = 0;; ++entry) {
      std::uint32_t delta;
      if (!ReadNumber(delta)) return m_error;
      if (entry > 0 && delta == 0) return At("document " + std::to_string(doc) + " listed twice");
      doc += delta;
      if (doc > lastDoc)
        return At("document " + std::to_string(doc) + " passes lastDoc " + std::to_string(lastDoc));
      if (doc >= documents)
        return At("document " + std::to_string(doc) + " is not a record of the file list (" +
                  std::to_string(documents) + " records)");
      unsigned char lo, hi;
      if (!ReadByte(lo) || !ReadByte(hi)) return m_error;
      std::uint32_t length = lo | std::uint32_t{hi} << 8;
      if (length == 0) return At("document " + std::to_string(doc) + " has no positions");
      std::uint32_t used = 0;
      while (used < length) {
        std::uint32_t before = m_consumed;
        std::uint32_t position;
        if (!ReadNumber(position)) return m_error;
        used += m_consumed - before;
      }
      if (used != length)
        return At("document " + std::to_string(doc) + ": a position number runs " +
                  std::to_string(used - length) + " bytes past its " + std::to_string(length) +
                  " bytes of position data");
      if (doc == lastDoc) return {};
    }
  }

 private:
  std::string At(const std::string& what) const {
    return "slot " + std::to_string(m_slot) + ", block " + std::to_string(m_block) + " byte " +
           std::to_string(m_offset) + ": " + what;
  }

  std::string Enter(std::uint32_t block) {
    if (block >= m_next.size())
      return "slot " + std::to_string(m_slot) + ": block " + std::to_string(block) + " is past the " +
             std::to_string(m_next.size()) + " blocks of the index";
    if (m_owner[block] != format::kNoBlock)
      return "slot " + std::to_string(m_slot) + ": block " + std::to_string(block) +
             " already belongs to slot " + std::to_string(m_owner[block]);
    m_owner[block] = m_slot;
    m_block = block;
    m_offset = 0;
    return {};
  }

  bool ReadByte(unsigned char& b) {
    if (m_offset == kBlockSize) {
      if (std::string e = Enter(m_next[m_block]); !e.empty()) {
        m_error = e + " (the chain continues from block " + std::to_string(m_block) + ")";
        return false;
      }
    }
    b = m_postings[std::size_t{m_block} * kBlockSize + m_offset++];
    ++m_consumed;
    return true;
  }

  bool ReadNumber(std::uint32_t& v) {
    unsigned char b0, b1, b2;
    if (!ReadByte(b0)) return false;
    if (b0 < 0x80) return v = b0, true;
    if (!ReadByte(b1)) return false;
    if (b0 < 0xC0) return v = (b0 - 0x80u) << 8 | b1, true;
    if (!ReadByte(b2)) return false;
    v = (b0 - 0xC0u) << 16 | std::uint32_t{b1} << 8 | b2;
    return true;
  }

  std::span<const unsigned char> m_postings;
  const std::vector<std::uint32_t>& m_next;
  std::vector<std::uint32_t>& m_owner;
  std::uint32_t m_slot;
  std::uint32_t m_block = 0;
  std::uint32_t m_offset = 0;
  std::uint32_t m_consumed = 0;
  std::string m_error;
};

void CheckIndex(const std::string& folder, int type, std::uint32_t documents, CheckReport& report) {
  const std::string headerName = FileName(format::kBaseName, type, format::kHeaderSuffix);
  const std::string postingsName = FileName(format::kBaseName, type, format::kPostingsSuffix);
  auto problem = [&](const std::string& file, const std::string& what) {
    report.problems.push_back(file + ": " + what);
  };
  DataFile header, postings;
  if (Status s = header.Open(JoinPath(folder, headerName)); !s.ok()) return problem(headerName, s.message());
  if (Status s = postings.Open(JoinPath(folder, postingsName)); !s.ok())
    return problem(postingsName, s.message());
  auto h = header.bytes();
  if (h.size() < format::kNextBlockOffset)
    return problem(headerName, std::to_string(h.size()) + " bytes, shorter than the 1400000-byte slot tables");
  if ((h.size() - format::kNextBlockOffset) % 4 != 0)
    problem(headerName, std::to_string((h.size() - format::kNextBlockOffset) % 4) +
                            " stray bytes after the block chain table");
  const std::size_t blocks = (h.size() - format::kNextBlockOffset) / 4;
  if (postings.size() < blocks * kBlockSize)
    return problem(postingsName, std::to_string(postings.size()) + " bytes, too short for the " +
                                     std::to_string(blocks) + " blocks of " + headerName);
  if (postings.size() != blocks * kBlockSize)
    problem(postingsName, std::to_string(postings.size() - blocks * kBlockSize) +
                              " bytes past the last of its " + std::to_string(blocks) + " blocks");

  std::vector<std::uint32_t> next(blocks);
  for (std::size_t b = 0; b < blocks; ++b) next[b] = format::LoadU32(h.data() + format::kNextBlockOffset + 4 * b);
  std::vector<std::uint32_t> owner(blocks, format::kNoBlock);
  std::size_t lists = 0;
  for (std::uint32_t s = 0; s < format::kSlotCount; ++s) {
    std::uint32_t head = format::LoadU32(h.data() + format::kHeadBlockOffset + 4 * std::size_t{s});
    if (head == format::kNoBlock) continue;
    ++lists;
    std::uint32_t lastDoc = format::LoadU32(h.data() + format::kLastDocOffset + 4 * std::size_t{s});
    ListWalker walker(postings.bytes(), next, owner, s);
    if (std::string e = walker.Walk(head, lastDoc, documents); !e.empty()) problem(postingsName, e);
  }
  std::size_t unused = static_cast<std::size_t>(std::count(owner.begin(), owner.end(), format::kNoBlock));
  report.notes.push_back(headerName + ": " + std::to_string(lists) + " posting lists in " +
                         std::to_string(blocks) + " blocks" +
                         (unused ? ", " + std::to_string(unused) + " blocks unused" : std::string()));
}

void CheckContents(const std::string& folder, const CFileList& files, CheckReport& report) {
  const std::string name(format::kContentsFileName);
  DataFile file;
  if (Status s = file.Open(JoinPath(folder, name)); !s.ok()) {
    report.problems.push_back(name + ": " + s.message());
    return;
  }
  ContentsTable table = ParseContents(file.bytes());
  for (const std::string& p : table.problems) report.problems.push_back(name + ": " + p);
  const std::uint32_t documents = files.GetRecordCount();
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    const ContentsRecord& r = table.m_NodeItem[static_cast<std::size_t>(slot)];
    const std::string where = name + ": record " + std::to_string(slot);
    if (r.docNo < 0 || r.docID < 1 || std::int64_t{r.docID} - 1 + r.docNo > std::int64_t{documents}) {
      report.problems.push_back(where + ": documents " + std::to_string(std::int64_t{r.docID} - 1) + " + " +
                                std::to_string(r.docNo) + " reach past the " + std::to_string(documents) +
                                " records of the file list");
      continue;
    }
    // A record with none below it is a volume; in the usual tree that is
    // level 3, under a catalog's section and class it is level 4.
    const bool volume = slot + 1 == table.m_nNodeCount() ||
                        table.m_NodeItem[static_cast<std::size_t>(slot) + 1].level <= r.level;
    if (!volume) continue;
    // Document docID - 1 + k of a volume carries page curFileName + k.
    for (std::int32_t k = 0; k < r.docNo; ++k) {
      std::string recordName;
      std::uint32_t end, length;
      files.ReadRecord(static_cast<std::uint32_t>(r.docID - 1 + k), recordName, end, length);
      PageNumberTag page = CFileList::PageNumber(recordName);
      if (!page.hasPage || page.value != r.curFileName + k) {
        report.problems.push_back(where + ": document " + std::to_string(r.docID - 1 + k) + " (\"" +
                                  recordName + "\") should carry page " + std::to_string(r.curFileName + k));
        break;
      }
    }
  }
  report.notes.push_back(name + ": " + std::to_string(table.m_nNodeCount() - 1) + " contents records");
}

}  // namespace

CheckReport CheckDataSet(const std::string& folder, int scrambleOverride) {
  CheckReport report;
  CFileList files;
  files.SetScrambleOverride(scrambleOverride);
  const std::string recordName = std::string(format::kBaseName) + std::string(format::kRecordFileSuffix);
  if (!files.Open(folder)) {
    report.problems.push_back(files.LastError().message());
  } else {
    DataFile recordFile;
    recordFile.Open(JoinPath(folder, recordName));
    std::size_t stray = (recordFile.size() - format::kFileListHeaderSize) % (files.NameSize() + 8);
    if (stray) report.problems.push_back(recordName + ": " + std::to_string(stray) + " bytes of a partial record at the end");
    if (files.GetDocCount() != files.GetRecordCount())
      report.problems.push_back(recordName + ": header states " + std::to_string(files.GetDocCount()) +
                                " documents but the file holds " + std::to_string(files.GetRecordCount()));
    std::string text;
    bool firstText = true;
    for (std::uint32_t doc = 0; doc < files.GetRecordCount(); ++doc) {
      std::string name;
      std::uint32_t end, length;
      files.ReadRecord(doc, name, end, length);
      if (name.size() >= files.NameSize())
        report.problems.push_back(recordName + ": record " + std::to_string(doc) + ": name has no terminator");
      if (firstText && length > 0) {
        firstText = false;
        files.ReadText(doc, text);
        if (text[0] != '<')
          report.problems.push_back(recordName + ": record " + std::to_string(doc) +
                                    ": text does not unscramble to a page starting with \"<\"");
      }
    }
    report.notes.push_back(recordName + ": " + std::to_string(files.GetRecordCount()) +
                           " records, scramble constant " + std::to_string(files.Scramble()));
  }
  const std::uint32_t documents = files.IsOpen() ? files.GetRecordCount() : 0;
  for (int type : {format::kWholeText, format::kMainText, format::kAnnotations})
    CheckIndex(folder, type, documents, report);
  if (files.IsOpen()) CheckContents(folder, files, report);

  VariantTable variants;
  variants.LoadVariantTable(folder);
  if (variants.Groups().size() > format::kMaxVariantGroups)
    report.problems.push_back(std::string(format::kVariantFileName) + ": " +
                              std::to_string(variants.Groups().size()) +
                              " groups; those from 11935 on have no slot in the index");
  report.notes.push_back(std::string(format::kVariantFileName) + ": " + std::to_string(variants.Groups().size()) +
                         " variant groups");
  return report;
}

}  // namespace nadr
