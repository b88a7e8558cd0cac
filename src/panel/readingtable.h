#pragma once
// How the panel's tables of text (concordance lines, counted strings) look:
// the page's font, rows of one fixed height, whole rows selected, nothing
// edited, no grid and no row numbers.

#include <QFont>

class QTableView;

// The font the page is read in, for widgets that show its text.
QFont PageTextFont();

// Gives `view` the look above; a table of a quarter of a million rows stays
// quick because every row has the same height.
void StyleReadingTable(QTableView& view);
