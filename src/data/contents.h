// The contents file "nadr.dir": records of 216 bytes (format.h), the record
// table that numbers them from slot 1, and the node tree built from them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/error.h"

namespace nadr {

struct ContentsRecord {
  std::u16string name;
  std::int32_t level = 0;
  std::int32_t docID = 0;
  std::int32_t docNo = 0;
  std::uint16_t curFileName = 0;
};

struct ContentsNodeTag {
  std::u16string name;
  std::int32_t level = 0;
  std::int32_t docID = 0;
  std::int32_t docNo = 0;
  std::uint16_t curFileName = 0;
  ContentsNodeTag* parent = nullptr;
  std::vector<std::unique_ptr<ContentsNodeTag>> children;

  static std::unique_ptr<ContentsNodeTag> FromRecord(const ContentsRecord& record);
  // True when document number `doc` lies in docID - 1 .. docID + docNo - 2.
  bool Covers(std::uint32_t doc) const;
  // The page number of document `doc` in a volume that covers it.
  std::uint32_t PageOf(std::uint32_t doc) const;
};

// The node under which `node` belongs: the last node of the level above, by
// a depth-first walk from `root`; null when there is none.
ContentsNodeTag* FindParentNode(ContentsNodeTag* root, const ContentsNodeTag& node);
// The first node at or below `root` whose four numbers equal the record's.
ContentsNodeTag* FindNode(ContentsNodeTag* root, const ContentsRecord& record);

// What a contents file holds once read: the record table (slot 0 unused,
// records in file order from slot 1) and the node tree under a root node
// named "root". Records the tree cannot hold are dropped, each with a note.
struct ContentsTable {
  std::vector<ContentsRecord> m_NodeItem{ContentsRecord{}};
  std::unique_ptr<ContentsNodeTag> m_pRootNode;
  std::vector<std::string> problems;  // what was dropped or clipped, and where

  int m_nNodeCount() const { return static_cast<int>(m_NodeItem.size()); }
};

// Parses the bytes of a contents file.
ContentsTable ParseContents(std::span<const unsigned char> bytes);
// Reads folder/nadr.dir. False when the file cannot be read; the table is
// then empty and the tree is the root alone.
bool ReadContentsFile(const std::string& folder, ContentsTable& table, Status* error = nullptr);

// Encodes one record as its 216 bytes (for the builder and tests).
std::string EncodeContentsRecord(const ContentsRecord& record);

}  // namespace nadr
