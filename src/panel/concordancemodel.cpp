/*
 * Serves concordance rows to a view and can show them in another order without moving them.
 * SetRows takes the rows with their ranks; ShowSorted turns one rank list into m_vecShown, through
 * which Row finds the row for a line of the view. SetRows empties m_vecShown, because indices kept
 * from earlier rows could point past the new ones. Both make their changes inside a model reset,
 * so views drop what they held and read again.
 */
#include "panel/concordancemodel.h"

#include "session/tableexport.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString FromUcs4(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

} // namespace

void CConcordanceModel::SetRows(std::vector<ConcordanceRow> vecRows, nadr::ConcordanceOrders orders)
{
    std::vector<ConcordanceRow> vecOld;
    beginResetModel();
    // Swapped out rather than overwritten, so the assignment below has nothing to free and the old
    // rows can be released after the reset.
    vecOld.swap(m_vecRows);
    m_vecRows = std::move(vecRows);
    // Ranks that do not match the row count, such as the default empty ones, are dropped, and
    // ShowSorted then returns false.
    m_orders = orders.rank[0].size() == m_vecRows.size() ? std::move(orders) : nadr::ConcordanceOrders{};
    m_vecShown.clear();
    endResetModel();
    // A quarter of a million lines hold two million strings: freeing them
    // here would keep the window busy for a noticeable moment.
    if (vecOld.size() > 10000)
        (void)QtConcurrent::run([vecOld = std::move(vecOld)] {});
}

bool CConcordanceModel::ShowSorted(nadr::ConcordanceSort sort)
{
    if (m_orders.empty())
        return false;
    const std::vector<std::uint32_t>& vecPlaces = m_orders.rank[std::size_t(sort)];
    beginResetModel();
    // A rank list gives each row's place, while the view needs the row at each place, so the list
    // is inverted: ranks {2, 0, 1} become {1, 2, 0}. This needs each place from 0 to n - 1 exactly
    // once.
    m_vecShown.assign(vecPlaces.size(), 0);
    for (std::size_t i = 0; i < vecPlaces.size(); ++i)
        m_vecShown[vecPlaces[i]] = std::uint32_t(i);
    endResetModel();
    return true;
}

int CConcordanceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_vecRows.size());
}

int CConcordanceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant CConcordanceModel::data(const QModelIndex& index, int nRole) const
{
    // Row does not check its index, so the bound is tested first.
    if (!index.isValid() || std::size_t(index.row()) >= m_vecRows.size())
        return {};
    const ConcordanceRow& row = Row(std::size_t(index.row()));
    const nadr::ConcordanceLine& line = row.line;
    // Dereferenced before the role is looked at, so each row must carry a place.
    const nadr::SearchNodeTag& place = *row.place;
    switch (nRole) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kLeft:
            return line.readable ? FromUcs4(line.Left()) : QString();
        case kHit:
            // An unreadable line keeps its place columns and shows the message here, between empty
            // contexts.
            return line.readable ? FromUcs4(line.Hit())
                                 : QString::fromUtf8(CTableExport::kUnreadableMessage.data(),
                                                     qsizetype(CTableExport::kUnreadableMessage.size()));
        case kRight:
            return line.readable ? FromUcs4(line.Right()) : QString();
        case kCategory:
            return QString::fromStdU16String(place.category);
        case kBook:
            return QString::fromStdU16String(place.bookName);
        case kVolume:
            return QString::fromStdU16String(place.volume);
        case kPage:
            return place.page;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The place columns lie beyond the right edge of a narrow panel.
        return QStringLiteral("%1\\%2\\%3 %4頁")
            .arg(QString::fromStdU16String(place.category), QString::fromStdU16String(place.bookName),
                 QString::fromStdU16String(place.volume))
            .arg(place.page);
    case Qt::TextAlignmentRole:
        // Right alignment sets the end of the left context against the hit.
        if (index.column() == kLeft)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == kHit)
            return QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (index.column() == kHit)
            return QBrush(line.readable ? QColor(0xC0, 0, 0) : QColor(0x80, 0x80, 0x80));
        return {};
    default:
        return {};
    }
}

QVariant CConcordanceModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nRole != Qt::DisplayRole)
        return {};
    // In the order of Column; a column added there needs its caption at the same position.
    static const char* const kCaptions[kColumnCount] = {"前", "語", "後", "類別", "書名", "巻", "頁"};
    return nSection >= 0 && nSection < kColumnCount ? QString::fromUtf8(kCaptions[nSection]) : QVariant();
}
