// Takes the reader's review screenshots on a data set: result pages on an
// odd and an even page (horizontal and vertical writing), a whole-work
// search sorted by 書名 (list pages 1 and 2), the bookmark menu and the
// go-to field, the written forms of a search with one of them unticked.
// Runs the real main window under an X server (see
// tools/readershots.sh) and grabs the screen after each step.
// Usage: readershots --data DIR --out DIR

#include "panel/bookmarkmenu.h"
#include "panel/bookview.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/writtenformsbox.h"
#include "shell/book.h"
#include "shotapp.h"
#include "shell/mainfrm.h"
#include "widgets/sortlistctrl.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

QString g_strOut;

void Wait(int nMs)
{
    QTest::qWait(nMs);
}

void Shot(const char* pszName)
{
    SaveScreen(g_strOut, QString::fromUtf8(pszName));
}

void Search(CLeftForm& panel, const QString& strQuery)
{
    panel.SelectWholeWork();
    panel.m_wndTab->setCurrentIndex(1);
    panel.m_wndKeyword->setText(strQuery);
    panel.OnSearch();
    Wait(300);
}

// Opens the first listed row whose page is odd (bOdd) or even.
void OpenRowOfParity(CLeftForm& panel, bool bOdd)
{
    for (int i = 0; i < panel.m_lstResults->GetItemCount(); ++i)
        if ((panel.m_lstResults->GetItemText(i, 3).toInt() % 2 == 1) == bOdd) {
            panel.m_lstResults->clearSelection();
            panel.m_lstResults->setCurrentItem(panel.m_lstResults->topLevelItem(i));
            return;
        }
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "readershots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    CBookView& view = *frame.m_pBookView;
    Wait(2000);
    if (view.ReadingStyle().IsVertical())
        view.SetVerticalMode(false);

    Search(panel, QStringLiteral("明月"));
    OpenRowOfParity(panel, true);
    Shot("1-odd-horizontal");
    OpenRowOfParity(panel, false);
    Shot("2-even-horizontal");
    view.SetVerticalMode(true);
    Shot("3-even-vertical");
    OpenRowOfParity(panel, true);
    Shot("4-odd-vertical");
    QTest::keyClick(&frame, Qt::Key_F3);
    Shot("5-odd-vertical-F3");
    view.SetVerticalMode(false);

    Search(panel, QStringLiteral("不"));
    panel.OnResultColumnClick(1);
    Shot("6-whole-work-不-sorted-by-書名-page1");
    panel.OnNextResultPage();
    Shot("7-whole-work-不-sorted-by-書名-page2");

    panel.m_wndTab->setCurrentIndex(0);
    frame.GoToTyped(QStringLiteral("《詩經》國風一，第3頁"));
    frame.m_pBookmarkMenu->AddPageRead(QStringLiteral("詩經 國風一 第3頁"));
    frame.m_pGoToField->setFocus();
    frame.m_pGoToField->setText(QStringLiteral("《楚辭》卷一，第26頁"));
    Shot("8-go-to-field");
    QTest::keyClick(frame.m_pGoToField, Qt::Key_Return);
    Shot("9-go-to-done");
    frame.m_pBookmarkMenu->popup(frame.menuBar()->mapToGlobal(QPoint(300, frame.menuBar()->height())));
    Shot("10-bookmark-menu");
    frame.m_pBookmarkMenu->close();
    for (int i = int(frame.m_pBookmarkMenu->Bookmarks().Items().size()) - 1; i >= 0; --i)
        frame.m_pBookmarkMenu->Remove(i);

    // The forms come from a worker thread.
    Search(panel, QStringLiteral("国 万"));
    if (!QTest::qWaitFor([&] { return !panel.IsCountingWrittenForms(); }, 20000))
        std::fprintf(stderr, "readershots: the written forms were not counted in 20 s\n");
    Shot("11-forms-国-万");
    for (const CWrittenFormsBox::FormBox& box : panel.m_pForms->Boxes())
        if (box.strForm == QStringLiteral("国")) {
            box.pBox->click();
            break;
        }
    Shot("12-forms-国-unticked");
    frame.close();
    return 0;
}
