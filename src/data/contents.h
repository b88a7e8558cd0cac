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
  // The record's slot in the table it was read into (from 1); 0 for a
  // record made by hand. FindNode finds a slot's own node by it.
  int slot = 0;
};

// A node of the tree: its record's name and numbers (slot 0 for the root
// and hand-made nodes), its parent and its children.
struct ContentsNodeTag : ContentsRecord {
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
// The node of a record at or below `root`. A record read from a table
// (slot > 0) finds its own node, so two records with equal numbers find
// one each; a hand-made record finds the first node whose four numbers
// equal its own.
ContentsNodeTag* FindNode(ContentsNodeTag* root, const ContentsRecord& record);

// A problem found while reading the contents file; it reads as its message
// where a log line is wanted.
struct ContentsProblem {
  Status status;
  std::string text;  // status.message()
  operator const std::string&() const { return text; }
};

// What a contents file holds once read: the record table (slot 0 unused,
// records in file order from slot 1), one node per record under a root node
// named "root", and the nodes by slot. Records the tree cannot hold are
// dropped, each with a problem.
struct ContentsTable {
  std::vector<ContentsRecord> m_NodeItem{ContentsRecord{}};
  std::unique_ptr<ContentsNodeTag> m_pRootNode;
  std::vector<ContentsNodeTag*> m_Nodes{nullptr};  // parallel to m_NodeItem
  std::vector<ContentsProblem> problems;           // what was dropped or clipped, and where

  int m_nNodeCount() const { return static_cast<int>(m_NodeItem.size()); }
  // The node of the record in `slot`; null for a slot the table does not hold.
  ContentsNodeTag* NodeAt(int slot) const {
    return slot > 0 && slot < static_cast<int>(m_Nodes.size()) ? m_Nodes[static_cast<std::size_t>(slot)] : nullptr;
  }
};

// Parses the bytes of a contents file.
ContentsTable ParseContents(std::span<const unsigned char> bytes);
// Reads folder/nadr.dir. Not ok when the file cannot be read; the table is
// then empty and the tree is the root alone.
Status LoadContentsFile(const std::string& folder, ContentsTable& table);
// The same as a bool with the status in `error` (for callers that predate
// LoadContentsFile).
bool ReadContentsFile(const std::string& folder, ContentsTable& table, Status* error = nullptr);

// For every document 0 .. documents - 1, a number naming the volume (or,
// with `books`, the book) that holds it: a volume is a node without
// children, its book the node above it. Documents that no volume covers
// get a number of their own.
std::vector<std::uint32_t> UnitOfDocuments(const ContentsNodeTag& root, bool books, std::uint32_t documents);

// How the contents cover the documents 0 .. documents - 1: every document in
// exactly one record of level 1, the children of every record covering
// their parent's documents in order from its first, and the contents not
// ending short of the last document. Each fault is reported once, naming
// the records and the documents concerned.
std::vector<Status> CheckContentsCoverage(const ContentsTable& table, std::uint32_t documents);
// For the reader: empty when every document lies in the contents, otherwise
// a message that names the contents file and the documents left out.
std::string ContentsCoverageMessage(const ContentsTable& table, std::uint32_t documents);

// Encodes one record as its 216 bytes (for the builder and tests).
std::string EncodeContentsRecord(const ContentsRecord& record);

}  // namespace nadr
