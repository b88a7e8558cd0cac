// One section of a page (title, first cell, second cell) and one run of a
// searched cell (main text or annotation).
#pragma once

#include <string>

namespace nadr {

struct HTMLNode {
  std::string text;
  int kind = 2;
};

struct FilterItem {
  std::string text;
  int kind = 0;  // 0 main text, 1 annotation
};

}  // namespace nadr
