/*
 * Turns the fixed-size records of the contents file into a slot-numbered table and a tree of
 * nodes, and answers questions about that tree. ParseContents builds both in one pass over the
 * bytes and collects a problem for what it drops or clips. It does not compare document ranges
 * with the number of documents; CheckContentsCoverage and ContentsCoverageMessage do that
 * afterwards, given the count. The tree owns its nodes through the children vectors, while m_Nodes
 * and the parent links are plain pointers into it, so they last only as long as the root. Records
 * count documents from 1, the functions here from 0.
 */
#include "data/contents.h"

#include "text/codeconverter.h"
#include "data/datafile.h"
#include "data/format.h"

#include <algorithm>
#include <map>

namespace nadr {

namespace {

// Its level stays 0, which is what makes records of level 1 its children; its zero docID and docNo
// describe no range of documents.
std::unique_ptr<ContentsNodeTag> MakeRoot() {
  auto root = std::make_unique<ContentsNodeTag>();
  root->name = u"root";
  return root;
}

}  // namespace

// The assignment through the base class copies just the record's fields, so parent stays null and
// children empty until the caller links the node.
std::unique_ptr<ContentsNodeTag> ContentsNodeTag::FromRecord(const ContentsRecord& record) {
  auto node = std::make_unique<ContentsNodeTag>();
  static_cast<ContentsRecord&>(*node) = record;
  return node;
}

// With docID 5 and docNo 3, doc 4 gives d = 5 and doc 6 gives d = 7, the two ends of 5..7, so
// documents 4 to 6 are covered.
bool ContentsNodeTag::Covers(std::uint32_t doc) const {
  std::uint32_t id = static_cast<std::uint32_t>(docID);
  std::uint32_t d = doc + 1;
  return id <= d && d <= id + static_cast<std::uint32_t>(docNo) - 1;
}

// curFileName is the page number of the node's first document. With docID 5 and curFileName 10,
// document 4 is page 10 and document 6 is page 12. The arithmetic is unsigned, so doc must be one
// that Covers accepts.
std::uint32_t ContentsNodeTag::PageOf(std::uint32_t doc) const {
  return doc + 1 - static_cast<std::uint32_t>(docID) + curFileName;
}

// A node one level above `added` is returned at once, without looking below it.
ContentsNodeTag* FindParentNode(ContentsNodeTag* node, const ContentsNodeTag& added) {
  if (!node) return nullptr;
  if (added.level == node->level + 1) return node;
  ContentsNodeTag* found = nullptr;
  // The loop does not stop at a match: a later child's result replaces an earlier one, which makes
  // the last candidate in tree order win.
  for (auto& child : node->children)
    if (ContentsNodeTag* f = FindParentNode(child.get(), added)) found = f;
  return found;
}

namespace {

// Follows a single path down instead of visiting the whole tree. Among children with slots 1, 4
// and 9, a search for 6 enters 4, because 9 is already above 6.
ContentsNodeTag* FindSlot(ContentsNodeTag* node, int slot) {
  if (node->slot == slot) return node;
  // Slots grow in tree order: the child to descend into is the last one
  // whose slot is not above the one sought.
  ContentsNodeTag* next = nullptr;
  for (auto& child : node->children) {
    if (child->slot > slot) break;
    next = child.get();
  }
  return next ? FindSlot(next, slot) : nullptr;
}

}  // namespace

ContentsNodeTag* FindNode(ContentsNodeTag* node, const ContentsRecord& record) {
  if (!node) return nullptr;
  // Slots count from 1, so 0 marks a record without one and sends it to the comparison of numbers
  // below. The name takes no part in that comparison.
  if (record.slot > 0) return FindSlot(node, record.slot);
  if (node->level == record.level && node->docID == record.docID && node->docNo == record.docNo &&
      node->curFileName == record.curFileName)
    return node;
  // A node is compared before its children, so a parent wins over a child with the same four
  // numbers.
  for (auto& child : node->children)
    if (ContentsNodeTag* f = FindNode(child.get(), record)) return f;
  return nullptr;
}

ContentsTable ParseContents(std::span<const unsigned char> bytes) {
  ContentsTable table;
  table.m_pRootNode = MakeRoot();
  const std::size_t count = bytes.size() / format::kContentsRecordSize;
  auto problem = [&table](Status status) {
    // The message is taken after the file name and advice are added and before the status is moved
    // into the table, so text and status agree.
    status = std::move(status).InFile(std::string(format::kContentsFileName)).Advise(kAdviseRebuild);
    std::string text = status.message();
    table.problems.push_back({std::move(status), std::move(text)});
  };
  // Byte offset of record i. With i equal to the count of whole records it is where a partial
  // record begins.
  auto at = [](std::size_t i) { return static_cast<std::int64_t>(i * format::kContentsRecordSize); };
  if (bytes.size() % format::kContentsRecordSize != 0)
    problem(Status::Corrupt(std::to_string(bytes.size() % format::kContentsRecordSize) +
                            " bytes of a partial record at the end ignored; the file may be cut short")
                .AtOffset(at(count)));

  // The last node attached at each level: the parent of the next node one
  // level deeper. In a tree built by these rules it is the node that the
  // depth-first FindParentNode finds (the last of its level in tree order),
  // in constant time per record instead of a walk of the whole tree.
  std::vector<ContentsNodeTag*> lastAtLevel(format::kMaxContentsLevel + 1, nullptr);
  // The root stands at level 0, so a record of level 1 finds its parent by the same lookup as
  // deeper ones. The vector has one entry more than the highest level, which lets that level be an
  // index too.
  lastAtLevel[0] = table.m_pRootNode.get();

  for (std::size_t i = 0; i < count; ++i) {
    // Numbers records by their place in the file, counting dropped ones, so after a drop this
    // number runs ahead of the slot.
    auto fault = [&](std::string what) {
      problem(Status::Corrupt(std::move(what)).AtRecord(static_cast<std::int64_t>(i + 1)).AtOffset(at(i)));
    };
    // The size includes the unused slot 0, so it exceeds the limit exactly when the table already
    // holds the full number of records. One problem then stands for all the remaining records.
    if (table.m_NodeItem.size() > static_cast<std::size_t>(format::kMaxContentsRecords)) {
      problem(Status::Limit("records from " + std::to_string(i + 1) + " on dropped: the table holds " +
                            std::to_string(format::kMaxContentsRecords))
                  .AtOffset(at(i)));
      break;
    }
    const unsigned char* p = bytes.data() + i * format::kContentsRecordSize;
    ContentsRecord record;
    std::size_t units = 0;
    while (units < format::kContentsNameUnits && format::LoadU16(p + 2 * units) != 0) ++units;
    if (units == format::kContentsNameUnits) fault("name has no terminator; cut to 99 characters");
    // Changes the length only when no terminator was found; the last unit is then given up, as the
    // field reserves it for the terminator.
    units = std::min(units, format::kContentsNameUnits - 1);
    for (std::size_t u = 0; u < units; ++u) record.name += static_cast<char16_t>(format::LoadU16(p + 2 * u));
    // The cast back to signed makes a stored negative level show as negative, so the range check
    // below catches it.
    record.level = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsLevelOffset));
    record.docID = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsDocIdOffset));
    record.docNo = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsDocNoOffset));
    record.curFileName = format::LoadU16(p + format::kContentsCurFileNameOffset);

    // Must come before the lookup: level 0 would index lastAtLevel at -1, and a level past the
    // maximum would read beyond its end.
    if (record.level < 1 || record.level > format::kMaxContentsLevel) {
      fault("level " + std::to_string(record.level) + " outside 1..19; record dropped");
      continue;
    }
    ContentsNodeTag* parent = lastAtLevel[static_cast<std::size_t>(record.level - 1)];
    // Happens when, for example, the first record has level 2. A dropped record never enters
    // lastAtLevel, so a level 3 record right after it is dropped as well.
    if (!parent) {
      fault("level " + std::to_string(record.level) + " has no record of level " + std::to_string(record.level - 1) +
            " before it; record dropped");
      continue;
    }
    // The size before the push is the index the record is about to get, 1 for the first.
    // m_NodeItem and m_Nodes must grow together, or NodeAt would return another record's node.
    record.slot = static_cast<int>(table.m_NodeItem.size());
    table.m_NodeItem.push_back(record);
    auto node = ContentsNodeTag::FromRecord(record);
    node->parent = parent;
    // Taken before the move below empties `node`. The node itself stays where it is on the heap,
    // so this pointer remains good while the vectors grow.
    ContentsNodeTag* added = node.get();
    table.m_Nodes.push_back(added);
    parent->children.push_back(std::move(node));
    lastAtLevel[static_cast<std::size_t>(record.level)] = added;
  }
  return table;
}

// The status tells only whether the file could be opened; faults in its records are in
// table.problems. Parsing copies what it needs while the file is still mapped, so the table does
// not depend on `file` afterwards.
Status LoadContentsFile(const std::string& folder, ContentsTable& table) {
  DataFile file;
  Status s = file.Open(JoinPath(folder, format::kContentsFileName));
  table = ParseContents(s.ok() ? file.bytes() : std::span<const unsigned char>());
  return s;
}

bool ReadContentsFile(const std::string& folder, ContentsTable& table, Status* error) {
  Status s = LoadContentsFile(folder, table);
  // Written on success too, so an old error does not linger in the caller's variable.
  if (error) *error = s;
  return s.ok();
}

namespace {

// Documents first .. end - 1 of a record, as signed numbers.
struct Cover {
  std::int64_t first, end;
};
// Computed in 64 bits, so a large docID plus docNo cannot overflow. docID 5 with docNo 3 gives
// first 4 and end 7.
Cover CoverOf(const ContentsNodeTag& n) { return {std::int64_t{n.docID} - 1, std::int64_t{n.docID} - 1 + n.docNo}; }

// Takes an exclusive end but prints an inclusive one: 4 and 7 read "documents 4..6", 4 and 5 read
// "document 4".
std::string Documents(std::int64_t first, std::int64_t end) {
  return end - first == 1 ? "document " + std::to_string(first)
                          : "documents " + std::to_string(first) + ".." + std::to_string(end - 1);
}

std::string Named(const ContentsNodeTag& n) {
  // Appended, not "\"" + name: GCC 12's -Wrestrict misreads the inlined
  // insert of a literal before a temporary in release builds.
  std::string named(1, '"');
  named += Utf16ToUtf8(n.name);
  named += '"';
  return named;
}

// A null node stands for a fault of the contents as a whole, which then names no record.
Status CoverageFault(const ContentsNodeTag* node, std::string what) {
  Status s = Status::Corrupt(std::move(what)).InFile(std::string(format::kContentsFileName));
  if (node) s = std::move(s).AtRecord(node->slot);
  return std::move(s).Advise(kAdviseRebuild);
}

// An empty range (docNo 0) passes. For a record that passes, first is at least 0 and end at most
// `documents`, which later code relies on when it uses them as indexes.
bool Sound(const ContentsNodeTag& n, std::uint32_t documents) {
  return n.docID >= 1 && n.docNo >= 0 && CoverOf(n).end <= std::int64_t{documents};
}

// Walks the children with `next`, the document at which the following child has to start. If the
// parent covers 0..9 and the first child 0..3, next is 4; a second child starting at 6 leaves a
// gap and one starting at 2 overlaps, and both are reported here.
void CheckChildren(const ContentsNodeTag& parent, std::uint32_t documents, std::vector<Status>& out) {
  if (parent.children.empty()) return;
  const Cover whole = CoverOf(parent);
  std::int64_t next = whole.first;
  for (const auto& child : parent.children) {
    if (child->docNo == 0 || !Sound(*child, documents)) continue;
    const Cover c = CoverOf(*child);
    if (c.first != next) {
      out.push_back(CoverageFault(child.get(), Named(*child) + " covers " + Documents(c.first, c.end) +
                                                   " where its parent record " + std::to_string(parent.slot) + " " +
                                                   Named(parent) + " goes on at document " + std::to_string(next)));
      return;  // the rest of this level follows from it
    }
    next = c.end;
  }
  // Each child joined the one before it, but together they stop before the parent's end or run
  // past it.
  if (next != whole.end)
    out.push_back(CoverageFault(
        &parent, Named(parent) + " covers " + Documents(whole.first, whole.end) + " but the records below it cover " +
                     (next == whole.first ? std::string("none of them") : Documents(whole.first, next))));
}

// The node passed in is not checked itself, so the root, which has no range, can start the walk. A
// child whose numbers are out of range is skipped with all that lies below it.
void CheckLevels(const ContentsNodeTag& node, std::uint32_t documents, std::vector<Status>& out) {
  for (const auto& child : node.children) {
    if (!Sound(*child, documents)) continue;
    CheckChildren(*child, documents, out);
    CheckLevels(*child, documents, out);
  }
}

}  // namespace

std::vector<Status> CheckContentsCoverage(const ContentsTable& table, std::uint32_t documents) {
  std::vector<Status> out;
  if (!table.m_pRootNode) return out;
  // Records whose numbers leave the documents are named one by one; they
  // take no part in the coverage below.
  for (int slot = 1; slot < table.m_nNodeCount(); ++slot) {
    const ContentsNodeTag* n = table.NodeAt(slot);
    if (!n || Sound(*n, documents)) continue;
    const Cover c = CoverOf(*n);
    out.push_back(CoverageFault(n, Named(*n) + " covers documents from " + std::to_string(c.first) + " on, " +
                                       std::to_string(n->docNo) + " of them, past the " + std::to_string(documents) +
                                       " documents of the file list"));
  }
  // Level 1: every document in exactly one category, in order.
  std::int64_t next = 0;
  // Not null where the overlap message reads it: a sound category starts at 0 or later, so it can
  // start before `next` only after an earlier category has raised `next`.
  const ContentsNodeTag* previous = nullptr;
  for (const auto& category : table.m_pRootNode->children) {
    if (category->docNo == 0 || !Sound(*category, documents)) continue;
    const Cover c = CoverOf(*category);
    if (c.first > next)
      out.push_back(CoverageFault(category.get(), "no category covers " + Documents(next, c.first) + ": " +
                                                      Named(*category) + " starts at document " +
                                                      std::to_string(c.first)));
    else if (c.first < next)
      out.push_back(CoverageFault(category.get(), Named(*category) + " covers " + Documents(c.first, c.end) +
                                                      ", overlapping record " + std::to_string(previous->slot) + " " +
                                                      Named(*previous)));
    // A category lying inside an earlier one must not pull `next` back: after 0..9, one covering
    // 3..4 leaves it at 10, and a category starting at 10 is no gap.
    next = std::max(next, c.end);
    previous = category.get();
  }
  if (next < std::int64_t{documents})
    out.push_back(CoverageFault(nullptr, "the contents end at document " + std::to_string(next) +
                                             ": no category covers " + Documents(next, documents) + " of the " +
                                             std::to_string(documents) + " (the file may be cut short)"));
  CheckLevels(*table.m_pRootNode, documents, out);
  return out;
}

std::string ContentsCoverageMessage(const ContentsTable& table, std::uint32_t documents) {
  if (!table.m_pRootNode) return {};
  // Marks documents one by one, so categories out of order or overlapping do not matter here; only
  // documents left unmarked count.
  std::vector<bool> covered(documents, false);
  for (const auto& category : table.m_pRootNode->children) {
    if (!Sound(*category, documents)) continue;
    const Cover c = CoverOf(*category);
    std::fill(covered.begin() + c.first, covered.begin() + c.end, true);
  }
  const std::size_t missing = static_cast<std::size_t>(std::count(covered.begin(), covered.end(), false));
  if (missing == 0) return {};
  // The search cannot run off the end, since at least one document is missing at this point.
  const std::size_t first =
      static_cast<std::size_t>(std::find(covered.begin(), covered.end(), false) - covered.begin());
  return std::string(format::kContentsFileName) + " の目次に入っていない頁が " + std::to_string(missing) +
         " 頁あります（全 " + std::to_string(documents) + " 頁、最初は文書 " + std::to_string(first) +
         "）。データを作り直してください。";
}

// The buffer starts zeroed and the name stops one unit short of its field, so a terminator always
// remains; a longer name is cut without notice. The slot is not stored, as reading assigns it
// anew.
std::string EncodeContentsRecord(const ContentsRecord& record) {
  std::string out(format::kContentsRecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(out.data());
  for (std::size_t u = 0; u < record.name.size() && u < format::kContentsNameUnits - 1; ++u)
    format::StoreU16(p + 2 * u, record.name[u]);
  format::StoreU32(p + format::kContentsLevelOffset, static_cast<std::uint32_t>(record.level));
  format::StoreU32(p + format::kContentsDocIdOffset, static_cast<std::uint32_t>(record.docID));
  format::StoreU32(p + format::kContentsDocNoOffset, static_cast<std::uint32_t>(record.docNo));
  format::StoreU16(p + format::kContentsCurFileNameOffset, record.curFileName);
  return out;
}

std::vector<std::uint32_t> UnitOfDocuments(const ContentsNodeTag& root, bool books, std::uint32_t documents) {
  std::vector<std::uint32_t> unit(documents);
  // Gives each document a number of its own, counting down from the largest value, while the
  // numbers of volumes and books count up from 0. Volumes then overwrite the entries they cover.
  for (std::uint32_t d = 0; d < documents; ++d) unit[d] = UINT32_MAX - d;
  std::map<const ContentsNodeTag*, std::uint32_t> ids;
  auto walk = [&](auto& self, const ContentsNodeTag& node) -> void {
    if (!node.children.empty()) {
      for (const auto& child : node.children) self(self, *child);
      return;
    }
    // A volume directly under the root has no book above it and stands as its own book.
    const ContentsNodeTag* owner = books && node.parent && node.parent->parent ? node.parent : &node;
    // emplace keeps an existing entry, so the volumes of one book share the number given at the
    // first of them.
    const std::uint32_t id = ids.emplace(owner, static_cast<std::uint32_t>(ids.size())).first->second;
    // A docID below 1 is raised first, since subtracting from it would give a huge unsigned start.
    const std::uint32_t first = static_cast<std::uint32_t>(std::max(node.docID, 1) - 1);
    for (std::uint32_t d = first; d < documents && node.Covers(d); ++d) unit[d] = id;
  };
  walk(walk, root);
  return unit;
}

}  // namespace nadr
