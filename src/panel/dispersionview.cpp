/*
 * Paints the hits of several keywords along a text as rows of marks with rate bars below, and
 * turns a click back into a hit. SetPlot stores the plot; sizeHint, Draw and mousePressEvent each
 * build a DispersionLayout from it, so the picture and the click test share one geometry. Draw
 * does the painting for both the widget and the image made by Render. It indexes keywords and
 * marks by the same k, so the plot must hold one row of marks per keyword, in the same order.
 */
#include "panel/dispersionview.h"

#include "stats/dispersionsvg.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

const QColor kColours[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x2a, 0x6f, 0xb0), QColor(0x2e, 0x8b, 0x57),
                           QColor(0xb8, 0x86, 0x0b), QColor(0x7d, 0x3c, 0x98), QColor(0xd3, 0x54, 0x00)};

// Colours repeat after six keywords: k = 7 gives 7 % 6 = 1, the second colour. Label, marks and
// bars of a keyword pass the same k, which is what ties them together for the eye.
QColor Colour(std::size_t k)
{
    return kColours[k % (sizeof kColours / sizeof kColours[0])];
}

} // namespace

CDispersionView::CDispersionView(QWidget* pParent) : QWidget(pParent)
{
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
}

void CDispersionView::SetPlot(nadr::Dispersion plot)
{
    m_plot = std::move(plot);
    // The height comes from the plot, so the size is taken again for each new one. The update call
    // repaints even when the size stays the same.
    resize(sizeHint());
    update();
}

QSize CDispersionView::sizeHint() const
{
    const nadr::DispersionLayout layout(m_plot);
    return QSize(int(nadr::DispersionLayout::kWidth), int(layout.Height()));
}

QImage CDispersionView::Render() const
{
    const nadr::DispersionLayout layout(m_plot);
    QImage image(int(nadr::DispersionLayout::kWidth), int(layout.Height()), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels and Draw paints no full background, so the white
    // fill has to come first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter);
    return image;
}

void CDispersionView::paintEvent(QPaintEvent*)
{
    if (m_plot.keywords.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter);
}

// Works from the heading down to the bars. The order matters where things overlap: the grey row
// strips are filled first, since they would cover the section lines and marks if drawn later.
void CDispersionView::Draw(QPainter& painter) const
{
    using L = nadr::DispersionLayout;
    const L layout(m_plot);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    std::uint64_t nHits = 0;
    for (const auto& row : m_plot.marks)
        nHits += row.size();
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 18), QStringLiteral("%1　%2 件 / %3 字")
                                          .arg(QString::fromStdU16String(m_plot.rangeName))
                                          .arg(nHits)
                                          .arg(m_plot.chars));
    for (std::size_t k = 0; k < m_plot.keywords.size(); ++k) {
        const double top = layout.RowTop(k);
        painter.fillRect(QRectF(L::kLeft, top + 2, layout.PlotWidth(), L::kRowHeight - 4), QColor(0xf4, 0xf4, 0xf4));
        painter.setPen(Colour(k));
        painter.drawText(
            QPointF(10, top + L::kRowHeight / 2 + 5),
            QStringLiteral("%1 (%2)").arg(QString::fromStdU16String(m_plot.keywords[k])).arg(m_plot.marks[k].size()));
    }
    // Section starts, with the names of the upper level where they fit.
    font.setPixelSize(12);
    painter.setFont(font);
    const double rowsBottom = layout.RowTop(m_plot.keywords.size());
    // Far enough to the left that the first section of depth 1 passes the 48-pixel test below,
    // whatever its place.
    double lastLabel = -1e9;
    for (const nadr::DispersionSection& s : m_plot.sections) {
        const double x = layout.X(s.x);
        if (s.depth == 1) {
            painter.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
            painter.drawLine(QPointF(x, L::kTop - 16), QPointF(x, rowsBottom));
            // A name needs 48 pixels from the last one written. With starts at 100, 130 and 150
            // the names at 100 and 150 appear; the section at 130 gets its line but no name.
            if (x - lastLabel >= 48) {
                painter.setPen(QColor(0x33, 0x33, 0x33));
                painter.drawText(QPointF(x + 2, L::kTop - 20), QString::fromStdU16String(s.name));
                lastLabel = x;
            }
        } else {
            painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 0.5));
            painter.drawLine(QPointF(x, L::kTop - 6), QPointF(x, rowsBottom));
        }
    }
    // Marks by half-pixel column, darker where more hits fall (as in the SVG).
    for (std::size_t k = 0; k < m_plot.marks.size(); ++k) {
        std::map<long, std::size_t> columns;
        // The place is doubled and cut to a whole number: 120.3 and 120.4 both count in column
        // 240, 120.6 in column 241. Halving the column when drawing gives 120.0 and 120.5.
        for (const nadr::DispersionMark& m : m_plot.marks[k])
            ++columns[long(layout.X(m.x) * 2)];
        std::size_t nMost = 1;
        for (const auto& [column, count] : columns)
            nMost = std::max(nMost, count);
        const double top = layout.RowTop(k) + 4, bottom = layout.RowTop(k) + L::kRowHeight - 4;
        for (const auto& [column, count] : columns) {
            QColor colour = Colour(k);
            // A column with one hit, where the fullest has four, gets 0.35 + 0.65 / 4 = 0.5125;
            // the fullest gets 1. The maximum is taken per keyword, so equal shades in two rows
            // need not mean equal counts.
            colour.setAlphaF(float(0.35 + 0.65 * double(count) / double(nMost)));
            painter.setPen(QPen(colour, 0.5));
            painter.drawLine(QPointF(double(column) / 2, top), QPointF(double(column) / 2, bottom));
        }
    }
    // Bars: hits per 10 000 characters.
    const std::vector<const nadr::DispersionSection*> sections = nadr::BarSections(m_plot);
    // One maximum over all sections and keywords, so that bar lengths can be compared between
    // groups.
    double most = 0;
    for (const nadr::DispersionSection* s : sections)
        for (std::size_t k = 0; k < m_plot.keywords.size(); ++k)
            most = std::max(most, s->Rate(k));
    double y = layout.BarsTop();
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(QPointF(10, y - 8), QStringLiteral("1万字あたりの件数"));
    const double barWidth = layout.PlotWidth() - 60;
    for (const nadr::DispersionSection* s : sections) {
        const double group = L::kBarHeight * double(m_plot.keywords.size()) + 6;
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QPointF(10, y + group / 2 + 2), QString::fromStdU16String(s->name));
        font.setPixelSize(10);
        painter.setFont(font);
        for (std::size_t k = 0; k < m_plot.keywords.size(); ++k) {
            const double rate = s->Rate(k);
            // With a maximum of 8, a rate of 2 gives a quarter of the bar width. Without any hits
            // the maximum stays 0, and the test avoids dividing by it.
            const double length = most > 0 ? barWidth * rate / most : 0;
            const double top = y + L::kBarHeight * double(k);
            painter.fillRect(QRectF(L::kLeft, top, length, L::kBarHeight - 2), Colour(k));
            painter.drawText(QPointF(L::kLeft + length + 4, top + L::kBarHeight - 3), QString::number(rate, 'f', 1));
        }
        y += group;
    }
}

void CDispersionView::mousePressEvent(QMouseEvent* pEvent)
{
    const nadr::DispersionLayout layout(m_plot);
    std::size_t nKeyword = 0;
    double along = 0;
    // The picture is drawn at its own size; the scroll area shows what fits.
    const QPointF at = pEvent->position();
    if (!layout.Hit(at.x(), at.y(), nKeyword, along))
        return;
    // The nearest mark within a few pixels; a click in an empty stretch
    // opens nothing.
    const nadr::DispersionMark* pMark = m_plot.Nearest(nKeyword, along);
    // The distance is compared in pixels: on a plot 800 wide a difference of 0.004 is 3.2 pixels
    // and opens the hit, 0.006 is 4.8 and does not.
    if (pMark && std::abs(pMark->x - along) * layout.PlotWidth() <= 4)
        emit markActivated(pMark->doc, nKeyword, pMark->position);
}
