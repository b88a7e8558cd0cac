/*
 * Turns a Dispersion into SVG text by appending elements to one string in paint order, since a
 * later element covers an earlier one. DispersionLayout is built from the same plot first and
 * gives the coordinates of rows, marks and bars, so a click can be mapped back through the same
 * numbers. BarSections picks the sections both for the layout's height and for the bars drawn,
 * which keeps the two in step.
 */
#include "stats/dispersionsvg.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "text/codeconverter.h"
#include "text/xmlescape.h"

namespace nadr {

namespace {

// One colour per keyword row, repeated past the sixth.
constexpr const char* kColours[] = {"#c0392b", "#2a6fb0", "#2e8b57", "#b8860b", "#7d3c98", "#d35400"};

const char* Colour(std::size_t k) { return kColours[k % (sizeof kColours / sizeof kColours[0])]; }

// Names and keywords must pass through here: a raw "<" or "&" in one would break the document.
std::string Escaped(std::u16string_view text) {
  std::string out;
  text::AppendXmlAttribute(Utf16ToUtf8(text), out);
  return out;
}

std::string Number(double v, int digits = 1) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// A row's marks as one line per pixel column, darker where more hits fall:
// a common character has hundreds of thousands of hits, which as lines of
// their own would make a picture of many megabytes that shows no more.
void WriteMarks(const Dispersion& plot, const DispersionLayout& layout, std::size_t k, std::string& svg) {
  // Columns are half a pixel wide, as wide as the stroke. With 840 pixels of plot, x = 0.5 lies at
  // pixel 560 and falls in column 1120; x from 0 to 1 gives columns 280 to 1960, so a row writes
  // at most 1681 lines however many hits it has.
  std::map<long, std::size_t> columns;
  for (const DispersionMark& m : plot.marks[k]) ++columns[static_cast<long>(layout.X(m.x) * 2)];
  // The densest column of this row alone, so opacity does not compare between rows. With 10 as the
  // most, a column of 2 gets 0.35 + 0.65 * 0.2 = 0.48.
  std::size_t most = 1;
  for (const auto& [column, count] : columns) most = std::max(most, count);
  const double top = layout.RowTop(k) + 4, bottom = layout.RowTop(k) + DispersionLayout::kRowHeight - 4;
  svg += "<g stroke=\"" + std::string(Colour(k)) + "\" stroke-width=\"0.5\">\n";
  for (const auto& [column, count] : columns) {
    // Even one hit stays visible; the densest column is fully opaque.
    const double opacity = 0.35 + 0.65 * double(count) / double(most);
    const std::string x = Number(double(column) / 2);
    svg += "<line x1=\"" + x + "\" y1=\"" + Number(top) + "\" x2=\"" + x + "\" y2=\"" + Number(bottom) +
           "\" stroke-opacity=\"" + Number(opacity, 2) + "\"/>\n";
  }
  svg += "</g>\n";
}

void WriteSections(const Dispersion& plot, const DispersionLayout& layout, std::string& svg) {
  const double rowsBottom = layout.RowTop(plot.keywords.size());
  // Far enough left that the first name is written. It moves only with a written name: for starts
  // at pixels 140, 170 and 190 the second is skipped and the third, 50 pixels from the first, is
  // shown.
  double lastLabel = -1e9;
  for (const DispersionSection& s : plot.sections) {
    const std::string x = Number(layout.X(s.x));
    if (s.depth == 1) {
      svg += "<line x1=\"" + x + "\" y1=\"" + Number(DispersionLayout::kTop - 16) + "\" x2=\"" + x + "\" y2=\"" +
             Number(rowsBottom) + "\" stroke=\"#888\" stroke-width=\"1\"/>\n";
      // A name goes up only where it does not run into the one before.
      if (layout.X(s.x) - lastLabel >= 48) {
        svg += "<text x=\"" + Number(layout.X(s.x) + 2) + "\" y=\"" + Number(DispersionLayout::kTop - 20) +
               "\" font-size=\"12\" fill=\"#333\">" + Escaped(s.name) + "</text>\n";
        lastLabel = layout.X(s.x);
      }
    } else {
      svg += "<line x1=\"" + x + "\" y1=\"" + Number(DispersionLayout::kTop - 6) + "\" x2=\"" + x + "\" y2=\"" +
             Number(rowsBottom) + "\" stroke=\"#ccc\" stroke-width=\"0.5\"/>\n";
    }
  }
}

void WriteBars(const Dispersion& plot, const DispersionLayout& layout, std::string& svg) {
  const std::vector<const DispersionSection*> sections = BarSections(plot);
  // One scale for all sections and keywords, so that any two bars compare. It stays 0 when there
  // are no hits, and the lengths below are then set to 0 instead of dividing by it.
  double most = 0;
  for (const DispersionSection* s : sections)
    for (std::size_t k = 0; k < plot.keywords.size(); ++k) most = std::max(most, s->Rate(k));
  double y = layout.BarsTop();
  svg += "<text x=\"10\" y=\"" + Number(y - 8) + "\" font-size=\"12\" fill=\"#333\">1万字あたりの件数</text>\n";
  const double barWidth = layout.PlotWidth() - 60;
  for (const DispersionSection* s : sections) {
    // Must match the height per section in the constructor; two keywords take 2 * 12 + 6 = 30.
    const double groupHeight = DispersionLayout::kBarHeight * double(plot.keywords.size()) + 6;
    svg += "<text x=\"10\" y=\"" + Number(y + groupHeight / 2 + 2) + "\" font-size=\"12\" fill=\"#333\">" +
           Escaped(s->name) + "</text>\n";
    for (std::size_t k = 0; k < plot.keywords.size(); ++k) {
      const double rate = s->Rate(k);
      const double length = most > 0 ? barWidth * rate / most : 0;
      const double top = y + DispersionLayout::kBarHeight * double(k);
      svg += "<rect x=\"" + Number(DispersionLayout::kLeft) + "\" y=\"" + Number(top) + "\" width=\"" + Number(length) +
             "\" height=\"" + Number(DispersionLayout::kBarHeight - 2) + "\" fill=\"" + Colour(k) + "\"/>\n";
      svg += "<text x=\"" + Number(DispersionLayout::kLeft + length + 4) + "\" y=\"" +
             Number(top + DispersionLayout::kBarHeight - 3) + "\" font-size=\"10\" fill=\"#333\">" + Number(rate) +
             "</text>\n";
    }
    y += groupHeight;
  }
}

}  // namespace

DispersionLayout::DispersionLayout(const Dispersion& plot)
    : m_keywords(plot.keywords.size()), m_barSections(BarSections(plot).size()) {
  // BarsTop reads m_keywords, which is set by now. For two keywords and three bar sections the
  // bars begin at 64 + 2 * 32 + 48 = 176, take 3 * 30 = 90 and leave a margin of 16: 282 in all.
  m_height = BarsTop() + double(m_barSections) * (kBarHeight * double(m_keywords) + 6) + 16;
}

double DispersionLayout::BarsTop() const { return RowTop(m_keywords) + 48; }

// The bottom edge is excluded so that the row stays below m_keywords; the right edge is included
// so that `along` can reach 1. With two keywords the point (560, 100) gives row 1 and 0.5. On
// false neither output is written.
bool DispersionLayout::Hit(double x, double y, std::size_t& keyword, double& along) const {
  if (y < kTop || y >= RowTop(m_keywords) || x < kLeft || x > kLeft + PlotWidth()) return false;
  keyword = static_cast<std::size_t>((y - kTop) / kRowHeight);
  along = (x - kLeft) / PlotWidth();
  return true;
}

// The pointers lead into plot.sections, so they hold only while that vector lives unchanged.
std::vector<const DispersionSection*> BarSections(const Dispersion& plot) {
  std::vector<const DispersionSection*> out;
  for (const DispersionSection& s : plot.sections)
    if (s.depth == 1) out.push_back(&s);
  if (out.size() == 1) {
    out.clear();
    for (const DispersionSection& s : plot.sections)
      if (s.depth == 2) out.push_back(&s);
  }
  return out;
}

// Needs an entry in `marks`, and in the `hits` of each section that gets bars, for every keyword,
// as these are indexed by keyword without a check.
std::string DispersionSvg(const Dispersion& plot) {
  const DispersionLayout layout(plot);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(DispersionLayout::kWidth) + "\" height=\"" +
         Number(layout.Height()) + "\" viewBox=\"0 0 " + Number(DispersionLayout::kWidth) + " " +
         Number(layout.Height()) + "\" font-family=\"serif\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  std::uint64_t hits = 0;
  for (const auto& row : plot.marks) hits += row.size();
  svg += "<text x=\"10\" y=\"18\" font-size=\"14\" fill=\"#000\">" + Escaped(plot.rangeName) + "　" +
         std::to_string(hits) + " 件 / " + std::to_string(plot.chars) + " 字</text>\n";
  for (std::size_t k = 0; k < plot.keywords.size(); ++k) {
    const double top = layout.RowTop(k);
    svg += "<rect x=\"" + Number(DispersionLayout::kLeft) + "\" y=\"" + Number(top + 2) + "\" width=\"" +
           Number(layout.PlotWidth()) + "\" height=\"" + Number(DispersionLayout::kRowHeight - 4) +
           "\" fill=\"#f4f4f4\"/>\n";
    svg += "<text x=\"10\" y=\"" + Number(top + DispersionLayout::kRowHeight / 2 + 5) + "\" font-size=\"14\" fill=\"" +
           Colour(k) + "\">" + Escaped(plot.keywords[k]) + " (" + std::to_string(plot.marks[k].size()) + ")</text>\n";
  }
  // The section lines come after the grey row bands, which would hide them, and before the marks,
  // which must stay visible where a section starts.
  WriteSections(plot, layout, svg);
  for (std::size_t k = 0; k < plot.keywords.size(); ++k) WriteMarks(plot, layout, k, svg);
  WriteBars(plot, layout, svg);
  svg += "</svg>\n";
  return svg;
}

}  // namespace nadr
