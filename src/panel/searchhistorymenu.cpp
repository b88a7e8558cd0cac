#include "panel/searchhistorymenu.h"

#include "platform/platform.h"
#include "session/searchquery.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>

namespace {

const QString kSection = QStringLiteral("History");

QString EntryName(std::size_t i)
{
    return QStringLiteral("Search%1").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

CSearchHistoryMenu::CSearchHistoryMenu(QLineEdit& field, RangeName rangeName, QObject* pParent)
    : QObject(pParent), m_field(field), m_rangeName(std::move(rangeName))
{
    m_pButton = m_field.addAction(m_field.style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_pButton->setToolTip(QStringLiteral("検索履歴"));
    connect(m_pButton, &QAction::triggered, this, &CSearchHistoryMenu::Popup);
    m_field.installEventFilter(this);
}

void CSearchHistoryMenu::Load()
{
    std::vector<std::string> vecValues;
    for (std::size_t i = 0; i < CSearchHistory::kMaxEntries; ++i) {
        const QString strValue = platform::GetProfileString(kSection, EntryName(i));
        if (!strValue.isEmpty())
            vecValues.push_back(strValue.toStdString());
    }
    m_history.Load(vecValues);
}

void CSearchHistoryMenu::Save() const
{
    const std::vector<std::string> vecValues = m_history.Save();
    // Entries past the end are emptied, so a shorter list does not pick up
    // older ones when it is read back. One write for all of them: a write
    // per entry kept every search waiting on the disk (0.05 s, and 0.8 s
    // while other programs wrote).
    QList<QPair<QString, QString>> vecEntries;
    for (std::size_t i = 0; i < CSearchHistory::kMaxEntries; ++i)
        vecEntries.append({EntryName(i), i < vecValues.size() ? QString::fromStdString(vecValues[i]) : QString()});
    platform::WriteProfileStrings(kSection, vecEntries);
}

void CSearchHistoryMenu::Add(const CSearchHistory::Entry& entry)
{
    m_history.Add(entry);
    Save();
}

QString CSearchHistoryMenu::Label(const CSearchHistory::Entry& entry, const QString& strRange)
{
    static const char* const kScopes[] = {"全文", "正文", "注釈"};
    QStringList vecOptions = {strRange,
                              QString::fromUtf8(kScopes[entry.nScope >= 0 && entry.nScope < 3 ? entry.nScope : 0])};
    if (entry.bVariants)
        vecOptions << QStringLiteral("異体字");
    vecOptions << (entry.nMatchMode == 1 ? QStringLiteral("or") : QStringLiteral("and"));
    // Two searches that differ only in where "and" meets are told apart.
    if (entry.nMatchMode != 1 && entry.unit != nadr::MatchUnit::kPage) {
        const std::string_view caption = CSearchQuery::kUnitCaptions[static_cast<int>(entry.unit)];
        vecOptions << QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    }
    // A long query is cut, so that the menu stays narrower than the screen;
    // choosing the entry runs the whole of it.
    QString strKeywords = QString::fromStdU16String(entry.strKeywords);
    if (strKeywords.size() > kMaxShownKeywords)
        strKeywords = strKeywords.left(kMaxShownKeywords) + QStringLiteral("…");
    return strKeywords + QStringLiteral("　［") + vecOptions.join(QStringLiteral("・")) + QStringLiteral("］");
}

QMenu* CSearchHistoryMenu::BuildMenu()
{
    delete m_pMenu;
    m_pMenu = new QMenu(&m_field);
    if (m_history.Entries().empty()) {
        m_pMenu->addAction(QStringLiteral("（履歴はありません）"))->setEnabled(false);
        return m_pMenu;
    }
    for (const CSearchHistory::Entry& entry : m_history.Entries()) {
        const QString strRange = m_rangeName ? m_rangeName(entry.nRangeItem) : QString::number(entry.nRangeItem);
        m_pMenu->addAction(Label(entry, strRange), this, [this, entry] { emit entryChosen(entry); });
    }
    return m_pMenu;
}

void CSearchHistoryMenu::Popup()
{
    BuildMenu()->popup(m_field.mapToGlobal(QPoint(0, m_field.height())));
}

bool CSearchHistoryMenu::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_field && pEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Down) {
        Popup();
        return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}
