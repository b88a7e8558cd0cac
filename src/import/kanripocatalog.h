// The names that the Kanseki Repository catalog (a clone of KR-Catalog)
// gives to sections ("KR1" 經部), classes ("KR1a" 易類) and texts.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/error.h"

namespace nadr::import {

struct KanripoCatalog {
  std::map<std::string, std::string, std::less<>> names;   // section and class codes
  std::map<std::string, std::string, std::less<>> titles;  // text ids, the title without its authors
};

// Reads the catalog files KR/*.txt of `folder` (or *.txt of the folder
// itself): org headings such as "* KR1 經部", "** KR1a ZB1a 易類",
// "** [[file:KR1a.txt][KR1a 易類]]" and "*** KR1a0002 子夏易傳-周-卜商".
// The first heading for a code counts. Refuses a folder without any.
Status ReadKanripoCatalog(const std::string& folder, KanripoCatalog& catalog);

// Takes one heading line into the catalog; other lines change nothing.
void AddCatalogLine(std::string_view line, KanripoCatalog& catalog);

// The section name of a text id without a catalog: 經部, 史部, 子部, 集部,
// 道部, 佛部 for KR1 .. KR6; the code itself otherwise.
std::string KanripoSectionName(std::string_view sectionCode);

}  // namespace nadr::import
