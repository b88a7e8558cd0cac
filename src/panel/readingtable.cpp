/*
 * Builds the font the page is read in and puts it, with one fixed row height, on the table views
 * that show text.
 */
#include "panel/readingtable.h"

#include "panel/htmlctrl.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

QFont PageTextFont()
{
    QFont font;
    font.setFamilies(CHtmlCtrl::FontFamilies());
    font.setPixelSize(CHtmlCtrl::kFontPixels);
    return font;
}

void StyleReadingTable(QTableView& view)
{
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setShowGrid(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QFont font = PageTextFont();
    view.setFont(font);
    // Measured with the font just set on the view, plus 4 pixels, so a change of font size carries
    // over.
    view.verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
}
