// One section of a page (title, first cell, second cell) and one run of a
// searched cell (main text or annotation).
#pragma once

#include <cstdint>
#include <string>

namespace nadr {

// The kinds a node or run carries. The numbers are part of the stored
// layout of these records and stay as they are.
inline constexpr std::int32_t kPageSection = 2;  // every HTMLNode made here
inline constexpr std::int32_t kMainTextRun = 0;
inline constexpr std::int32_t kAnnotationRun = 1;

struct HTMLNode {
  std::string text;
  std::int32_t kind = kPageSection;
};

struct FilterItem {
  std::string text;
  std::int32_t kind = kMainTextRun;  // or kAnnotationRun

  bool IsAnnotation() const { return kind == kAnnotationRun; }
};

}  // namespace nadr
