// How a corpus tree that passes the contents records one data set holds
// (format::kMaxContentsRecords) is cut into the members of a library:
// one member per top folder (a section: 經部, 史部, ...); a top folder that
// does not fit, one member per folder below it (a class) that does not
// fit either, cut again the same way; and the texts (folders of volumes)
// of a folder that does not fit, in runs of consecutive texts that do.
// Every member keeps the folders above what it holds, so that a page is
// labelled in its member as in one data set made from the whole tree, and
// the members in order hold the pages in tree order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/error.h"
#include "data/format.h"

namespace nadr {

struct PlannedMember {
  std::string name;                  // the shown names of the folders it covers: "史部 正史類 2"
  std::vector<std::string> parents;  // folders above the items, from the corpus top: {"02_史部", "01_正史類"}
  std::vector<std::string> items;    // folders inside the last parent (or top folders) it holds whole
  std::size_t records = 0;           // contents records it will have, parents included
};

struct LibraryPlan {
  std::size_t records = 0;             // of the whole tree
  bool fits = true;                    // one data set holds it: no members
  std::vector<PlannedMember> members;  // when it does not fit, in tree order
};

// Reads the folder names of the corpus tree (no page is read) and plans
// the members with at most `limit` records each. Refuses, naming it, a
// text (a folder of volumes) that alone passes the limit.
Status PlanLibrary(const std::string& corpusDir, LibraryPlan& plan,
                   std::size_t limit = static_cast<std::size_t>(format::kMaxContentsRecords));

}  // namespace nadr
