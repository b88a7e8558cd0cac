/*
 * Keeps a list of bookmarks in step with a menu and a profile entry. The list is read once at
 * construction; after that each successful add, rename or removal changes it in memory, writes it
 * back whole and rebuilds the menu, in that order. The menu entries refer to bookmarks by index,
 * which is why no change may leave out the rebuild. Opening a bookmark goes through the panel and
 * changes nothing here.
 */
#include "panel/bookmarkmenu.h"

#include "panel/bookview.h"
#include "panel/leftform.h"
#include "platform/appmessage.h"
#include "platform/platform.h"
#include "session/citation.h"

#include <QInputDialog>

namespace {
const QString kSection = QStringLiteral("Bookmarks");
const QString kEntry = QStringLiteral("List");
} // namespace

CBookmarkMenu::CBookmarkMenu(CLeftForm* pPanel, CBookView* pView, QWidget* pParent)
    : QMenu(QStringLiteral("栞(&B)"), pParent), m_pPanel(pPanel), m_pView(pView)
{
    setObjectName(QStringLiteral("BookmarkMenu"));
    m_fnPrompt = [](QWidget* pParentWidget, const QString& strTitle, const QString& strProposed) {
        bool bOk = false;
        const QString strName = QInputDialog::getText(pParentWidget, strTitle, QStringLiteral("栞の名前："),
                                                      QLineEdit::Normal, strProposed, &bOk);
        // Cancelling and entering only blanks both give an empty string, which the callers take as
        // a refusal.
        return bOk ? strName.trimmed() : QString();
    };
    m_pAdd = new QAction(QStringLiteral("この頁に栞を挟む(&A)..."), this);
    m_pAdd->setObjectName(QStringLiteral("AddBookmark"));
    // The lambda drops the signal's checked flag and calls with no name, so the menu command goes
    // through the prompt.
    connect(m_pAdd, &QAction::triggered, this, [this] { AddPageRead(); });
    Load();
    Rebuild();
    // The page read can change between two openings of the menu, so the command's state is worked
    // out anew each time it is about to show.
    connect(this, &QMenu::aboutToShow, this,
            [this] { m_pAdd->setEnabled(m_pPanel && !m_pPanel->CitationOfPageRead().isEmpty()); });
}

QString CBookmarkMenu::GoneMessage()
{
    return QStringLiteral("この栞の頁はデータにもうありません（データが作り直されたためです）。");
}

void CBookmarkMenu::Load()
{
    m_bookmarks = CBookmarks::Parse(platform::GetProfileString(kSection, kEntry).toStdU16String());
}

void CBookmarkMenu::Save() const
{
    platform::WriteProfileString(kSection, kEntry, QString::fromStdU16String(m_bookmarks.Serialize()));
}

bool CBookmarkMenu::AddPageRead(const QString& strName)
{
    if (!m_pPanel)
        return false;
    const QString strCitation = m_pPanel->CitationOfPageRead();
    const CBrowseState& browse = m_pPanel->m_session.Browse();
    if (strCitation.isEmpty() || browse.m_nCurItem == 0)
        return false;
    QString strTitle = m_pView ? m_pView->title() : QString();
    // An address standing in for a title is no use as a name; the proposal is then the citation
    // alone.
    if (strTitle.startsWith(QLatin1String("file:")) || strTitle == QLatin1String("about:blank"))
        strTitle.clear();
    QString strProposed = m_pPanel->CitationOfPageRead();
    if (!strTitle.isEmpty())
        strProposed = strTitle + QStringLiteral("　") + strProposed;
    const QString strChosen =
        strName.isEmpty() ? m_fnPrompt(parentWidget(), QStringLiteral("栞を挟む"), strProposed) : strName;
    if (strChosen.isEmpty())
        return false;
    // The place is stored as a path made from the records, not as the bare item number; Open hands
    // that path and the page number back to the panel.
    m_bookmarks.Add({strChosen.toStdU16String(), CCitation::PathOf(m_pPanel->m_session.Records(), browse.m_nCurItem),
                     browse.m_nCurPage});
    Save();
    Rebuild();
    return true;
}

bool CBookmarkMenu::Open(int nIndex)
{
    if (!m_pPanel || nIndex < 0 || std::size_t(nIndex) >= m_bookmarks.Items().size())
        return false;
    const CBookmarks::Bookmark& b = m_bookmarks.Items()[std::size_t(nIndex)];
    if (!m_pPanel->GoToPath(b.path, b.nPage)) {
        AppMessageBox(window(), GoneMessage());
        return false;
    }
    return true;
}

bool CBookmarkMenu::Rename(int nIndex, const QString& strName)
{
    // The index has to be checked before the old name is read from the list below, as that name is
    // what the prompt proposes.
    if (nIndex < 0 || std::size_t(nIndex) >= m_bookmarks.Items().size())
        return false;
    const QString strOld = QString::fromStdU16String(m_bookmarks.Items()[std::size_t(nIndex)].strName);
    const QString strChosen =
        strName.isEmpty() ? m_fnPrompt(parentWidget(), QStringLiteral("栞の名前の変更"), strOld) : strName;
    if (strChosen.isEmpty() || !m_bookmarks.Rename(std::size_t(nIndex), strChosen.toStdU16String()))
        return false;
    Save();
    Rebuild();
    return true;
}

bool CBookmarkMenu::Remove(int nIndex)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. When the list
    // refuses the removal, profile and menu stay as they are.
    if (nIndex < 0 || !m_bookmarks.Remove(std::size_t(nIndex)))
        return false;
    Save();
    Rebuild();
    return true;
}

void CBookmarkMenu::Rebuild()
{
    // The submenus go with the old entries; the add command stays.
    for (QAction* pAction : actions())
        if (pAction != m_pAdd) {
            // actions() returned a copy of the list, so entries can be taken out during the loop.
            // Deletion is deferred because Rebuild may be running from a click on an action in one
            // of these very submenus, which must outlive its own signal.
            removeAction(pAction);
            if (QMenu* pSub = pAction->menu())
                pSub->deleteLater();
            else
                pAction->deleteLater();
        }
    if (!actions().contains(m_pAdd))
        addAction(m_pAdd);
    if (m_bookmarks.Items().empty())
        return;
    addSeparator();
    for (std::size_t i = 0; i < m_bookmarks.Items().size(); ++i) {
        const CBookmarks::Bookmark& b = m_bookmarks.Items()[i];
        QMenu* pSub = addMenu(QString::fromStdU16String(b.strName));
        // Captured by value, the index holds only until the list next changes. Removing bookmark 0
        // of three makes the old 1 the new 0, and the rebuild that follows gives each entry its
        // new number.
        const int n = int(i);
        pSub->addAction(QStringLiteral("開く(&O)"), this, [this, n] { Open(n); });
        pSub->addAction(QStringLiteral("名前の変更(&R)..."), this, [this, n] { Rename(n); });
        pSub->addAction(QStringLiteral("削除(&D)"), this, [this, n] { Remove(n); });
    }
}
