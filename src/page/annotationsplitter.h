// Cuts one page section into main-text and annotation runs. Annotations are
// wrapped exactly in kAnnotationOpen ... kAnnotationClose; those two tags go
// into no run, every other tag stays in the run where it stands.
#pragma once

#include <string_view>
#include <vector>

#include "page/htmlnode.h"

namespace nadr {

inline constexpr std::string_view kAnnotationOpen = "<font size=-1 color=\"#993366\">";
inline constexpr std::string_view kAnnotationClose = "</font>";

// Appends the runs of `section.text` to `runs`: at least one, the first of
// kind 0 (possibly empty). A tag left open at the end is dropped.
void SplitAnnotations(const HTMLNode& section, std::vector<FilterItem>& runs);

}  // namespace nadr
