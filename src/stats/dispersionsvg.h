// The dispersion plot as an SVG picture: one row per keyword with a mark
// for the hits at each place, the sections' starts as lines with their
// names, and below, per section, the hits per 10 000 characters as bars.
// The reader draws the same picture and maps a click through the same
// layout.
#pragma once

#include <cstddef>
#include <string>

#include "stats/dispersion.h"

namespace nadr {

// Where things stand in the picture, in pixels.
struct DispersionLayout {
  static constexpr double kWidth = 1000;
  static constexpr double kLeft = 140;  // keyword names
  static constexpr double kRight = 20;
  static constexpr double kTop = 64;  // title and section names
  static constexpr double kRowHeight = 32;
  static constexpr double kBarHeight = 12;

  explicit DispersionLayout(const Dispersion& plot);

  double PlotWidth() const { return kWidth - kLeft - kRight; }
  double X(double along) const { return kLeft + along * PlotWidth(); }
  double RowTop(std::size_t keyword) const { return kTop + double(keyword) * kRowHeight; }
  double BarsTop() const;
  double Height() const { return m_height; }

  // The keyword row at `y` and the place along the range at `x` (0 to 1);
  // false outside the rows.
  bool Hit(double x, double y, std::size_t& keyword, double& along) const;

 private:
  std::size_t m_keywords = 0;
  std::size_t m_barSections = 0;
  double m_height = 0;
};

// The sections that get bars: those one level below the range, or the next
// level when there is only one of those.
std::vector<const DispersionSection*> BarSections(const Dispersion& plot);

// The picture as a complete SVG document (UTF-8).
std::string DispersionSvg(const Dispersion& plot);

}  // namespace nadr
