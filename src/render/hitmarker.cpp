#include "render/hitmarker.h"

#include <cstdio>

namespace nadr {

void AppendAnchor(std::string& out, int& anchor) {
  // Four digits cover the anchors 0000..9999 that the page format names;
  // later ones are written whole rather than cut, so "#10000" still finds
  // its anchor.
  char buffer[40];
  int n = std::snprintf(buffer, sizeof buffer, "<a name=\"%04d\"></a>", anchor);
  out.append(buffer, static_cast<std::size_t>(n));
  ++anchor;
}

}  // namespace nadr
