#include "data/contents.h"

#include "data/datafile.h"
#include "data/format.h"

#include <algorithm>

namespace nadr {

namespace {

std::unique_ptr<ContentsNodeTag> MakeRoot() {
  auto root = std::make_unique<ContentsNodeTag>();
  root->name = u"root";
  return root;
}

}  // namespace

std::unique_ptr<ContentsNodeTag> ContentsNodeTag::FromRecord(const ContentsRecord& record) {
  auto node = std::make_unique<ContentsNodeTag>();
  node->name = record.name;
  node->level = record.level;
  node->docID = record.docID;
  node->docNo = record.docNo;
  node->curFileName = record.curFileName;
  return node;
}

bool ContentsNodeTag::Covers(std::uint32_t doc) const {
  std::uint32_t id = static_cast<std::uint32_t>(docID);
  std::uint32_t d = doc + 1;
  return id <= d && d <= id + static_cast<std::uint32_t>(docNo) - 1;
}

std::uint32_t ContentsNodeTag::PageOf(std::uint32_t doc) const {
  return doc + 1 - static_cast<std::uint32_t>(docID) + curFileName;
}

ContentsNodeTag* FindParentNode(ContentsNodeTag* node, const ContentsNodeTag& added) {
  if (!node) return nullptr;
  if (added.level == node->level + 1) return node;
  ContentsNodeTag* found = nullptr;
  for (auto& child : node->children)
    if (ContentsNodeTag* f = FindParentNode(child.get(), added)) found = f;
  return found;
}

ContentsNodeTag* FindNode(ContentsNodeTag* node, const ContentsRecord& record) {
  if (!node) return nullptr;
  if (node->level == record.level && node->docID == record.docID &&
      node->docNo == record.docNo && node->curFileName == record.curFileName)
    return node;
  for (auto& child : node->children)
    if (ContentsNodeTag* f = FindNode(child.get(), record)) return f;
  return nullptr;
}

ContentsTable ParseContents(std::span<const unsigned char> bytes) {
  ContentsTable table;
  table.m_pRootNode = MakeRoot();
  const std::size_t count = bytes.size() / format::kContentsRecordSize;
  if (bytes.size() % format::kContentsRecordSize != 0)
    table.problems.push_back("trailing " + std::to_string(bytes.size() % format::kContentsRecordSize) +
                             " bytes after record " + std::to_string(count) + " ignored");

  // The last node attached at each level: the parent of the next node one
  // level deeper. In a tree built by these rules it is the node that the
  // depth-first FindParentNode finds (the last of its level in tree order),
  // in constant time per record instead of a walk of the whole tree.
  std::vector<ContentsNodeTag*> lastAtLevel(format::kMaxContentsLevel + 1, nullptr);
  lastAtLevel[0] = table.m_pRootNode.get();

  for (std::size_t i = 0; i < count; ++i) {
    auto where = [i] { return "record " + std::to_string(i + 1); };
    if (table.m_NodeItem.size() > static_cast<std::size_t>(format::kMaxContentsRecords)) {
      table.problems.push_back("records from " + std::to_string(i + 1) + " on dropped: the table holds " +
                               std::to_string(format::kMaxContentsRecords));
      break;
    }
    const unsigned char* p = bytes.data() + i * format::kContentsRecordSize;
    ContentsRecord record;
    std::size_t units = 0;
    while (units < format::kContentsNameUnits && format::LoadU16(p + 2 * units) != 0) ++units;
    if (units == format::kContentsNameUnits)
      table.problems.push_back(where() + ": name has no terminator; cut to 99 characters");
    units = std::min(units, format::kContentsNameUnits - 1);
    for (std::size_t u = 0; u < units; ++u) record.name += static_cast<char16_t>(format::LoadU16(p + 2 * u));
    record.level = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsLevelOffset));
    record.docID = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsDocIdOffset));
    record.docNo = static_cast<std::int32_t>(format::LoadU32(p + format::kContentsDocNoOffset));
    record.curFileName = format::LoadU16(p + format::kContentsCurFileNameOffset);

    if (record.level < 1 || record.level > format::kMaxContentsLevel) {
      table.problems.push_back(where() + ": level " + std::to_string(record.level) +
                               " outside 1..19; record dropped");
      continue;
    }
    ContentsNodeTag* parent = lastAtLevel[static_cast<std::size_t>(record.level - 1)];
    if (!parent) {
      table.problems.push_back(where() + ": level " + std::to_string(record.level) +
                               " has no record of level " + std::to_string(record.level - 1) +
                               " before it; record dropped");
      continue;
    }
    table.m_NodeItem.push_back(record);
    auto node = ContentsNodeTag::FromRecord(record);
    node->parent = parent;
    ContentsNodeTag* added = node.get();
    parent->children.push_back(std::move(node));
    lastAtLevel[static_cast<std::size_t>(record.level)] = added;
  }
  return table;
}

bool ReadContentsFile(const std::string& folder, ContentsTable& table, Status* error) {
  DataFile file;
  Status s = file.Open(JoinPath(folder, format::kContentsFileName));
  if (!s.ok()) {
    table = ParseContents({});
    if (error) *error = s;
    return false;
  }
  table = ParseContents(file.bytes());
  return true;
}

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

}  // namespace nadr
