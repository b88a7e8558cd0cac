// Walks the real main window through what a reader does all day and takes
// a screenshot of each step, printing what the window shows beside it:
// go to a copied citation, search without touching the tree, step away
// and back and search again, vertical writing, the search history, the
// written forms and the tree's counts, list pages, sorting, wildcards and
// refused queries, help, printing, menus and several rows selected.
// Runs under an X server (tools/readershots.sh with this program).
// Usage: promiseshots --data DIR --out DIR

#include "panel/bookview.h"
#include "panel/concordancemodel.h"
#include "panel/concordancetab.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/searchhistorymenu.h"
#include "panel/writtenformsbox.h"
#include "platform/appmessage.h"
#include "shell/book.h"
#include "shotapp.h"
#include "shell/mainfrm.h"
#include "widgets/resource.h"
#include "widgets/sortlistctrl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

QString g_strOut;
// Number of the last picture taken. Grab raises it before use, so names begin at 01, and pictures
// of modal windows draw from the same count, which keeps the saved names sorted in the order they
// were taken.
int g_nShot = 0;

// Waits with the event loop running, so timers, painting and page loads go on meanwhile; a plain
// sleep would freeze the window being photographed.
void Wait(int nMs)
{
    QTest::qWait(nMs);
}

// Prints one line and flushes it, so the text keeps up with the pictures even when the output goes
// to a pipe or a log file.
void Say(const QString& strLine)
{
    std::printf("%s\n", qPrintable(strLine));
    std::fflush(stdout);
}

// Saves the screen at once, with no settling time, under a two-digit number and the name: a third
// picture called "help" becomes "03-help". Callers that need the window to settle wait first, as
// Shot does.
QString Grab(const QString& strName)
{
    return SaveScreen(g_strOut, QStringLiteral("%1-%2").arg(++g_nShot, 2, 10, QLatin1Char('0')).arg(strName), 0);
}

// Gives the window two seconds to finish loading and painting before Grab. ShotOfModal calls Grab
// directly, because its timer has already done the waiting.
void Shot(const QString& strName)
{
    Wait(2000);
    Grab(strName);
}

// A modal window opened by `open` (a dialog, a message box) is grabbed and
// closed once it shows.
void ShotOfModal(const QString& strName, const std::function<void()>& open)
{
    // The timer is set before `open` runs, because a modal dialog may hold that call until it is
    // closed; the timer then fires inside the dialog's own event loop. The name is captured by
    // value since the timer can outlive this call: if `open` returns at once, the function ends
    // after about 500 ms, long before 2500.
    QTimer::singleShot(2500, [strName] {
        QWidget* pModal = QApplication::activeModalWidget();
        Say(QStringLiteral("   modal: ") +
            (pModal ? pModal->windowTitle() + QStringLiteral(" (") +
                          QString::fromUtf8(pModal->metaObject()->className()) + QStringLiteral(")")
                    : QStringLiteral("none")));
        // Taken before the close, while the dialog is still on the screen. With no modal window
        // the picture is taken all the same, and the printed "none" explains it.
        Grab(strName);
        if (pModal)
            pModal->close();
    });
    open();
    Wait(500);
}

// One line on the state of the search panel, used before and after a step so that two printed
// lines can be compared. It reads the labels and the list as they stand and waits for nothing.
QString Summary(CLeftForm& panel)
{
    return QStringLiteral("summary \"%1\", range \"%2\", rows %3")
        .arg(panel.m_stcSummary->text(), panel.m_stcRange->text())
        .arg(panel.m_lstResults->GetItemCount());
}

// Searches in whatever range is chosen at the time: it does not reset the tree, so a step that
// needs the whole work must select it first. The half second afterwards lets the results arrive,
// but not necessarily the written forms; WaitForForms is for those.
void Search(CLeftForm& panel, const QString& strQuery)
{
    panel.m_wndTab->setCurrentIndex(1);
    panel.m_wndKeyword->setText(strQuery);
    panel.OnSearch();
    Wait(500);
}

// Opens a result by its zero-based row, so 7 is the eighth line. The selection is cleared first so
// that choosing a row that is already current still counts as a new selection. A row past the end
// gives a null item, and then no row is made current.
void OpenRow(CLeftForm& panel, int nRow)
{
    panel.m_lstResults->clearSelection();
    panel.m_lstResults->setCurrentItem(panel.m_lstResults->topLevelItem(nRow));
    Wait(300);
}

// Takes the item shown just below the whole-work item as a category and returns its first child,
// or the category itself when it has no children. Null when there is no whole-work item or nothing
// below it.
QTreeWidgetItem* FirstBookItem(CLeftForm& panel)
{
    QTreeWidgetItem* pCategory = panel.m_pWholeWorkItem ? panel.m_wndTree->itemBelow(panel.m_pWholeWorkItem) : nullptr;
    return pCategory && pCategory->childCount() > 0 ? pCategory->child(0) : pCategory;
}

// Waits until the panel has stopped counting written forms. Running out of time is printed but
// does not stop the walk, so the lines after it may then show unfinished counts.
void WaitForForms(CLeftForm& panel)
{
    if (!QTest::qWaitFor([&] { return !panel.IsCountingWrittenForms(); }, 20000))
        Say(QStringLiteral("   the written forms were not counted in 20 s"));
}

// Narrows or widens the search range through the tree, as a reader would. It leaves the tree's tab
// in front, so callers that go on to photograph the results switch back to tab 1 themselves.
void ChooseTreeItem(CLeftForm& panel, QTreeWidgetItem* pItem)
{
    panel.m_wndTab->setCurrentIndex(0);
    panel.m_wndTree->setCurrentItem(pItem);
    Wait(500);
}

} // namespace

// The steps run in one window and build on each other: range, sort order, history and ticked forms
// carry over unless a step puts them back, so moving a step can change what later ones show. A
// wait that runs out is printed and the walk goes on; the exit code is 2 when the application does
// not start and 0 after a full walk, whatever the steps showed.
int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "promiseshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    CBookView& view = *frame.m_pBookView;
    Wait(2000);
    // The data set's reader may have been left in vertical writing. Starting horizontal makes the
    // switch in step 4 a real change.
    if (view.ReadingStyle().IsVertical())
        view.SetVerticalMode(false);

    Say(QStringLiteral("1. search 明月 without touching the tree"));
    Search(panel, QStringLiteral("明月"));
    Say(QStringLiteral("   ") + Summary(panel));
    Shot(QStringLiteral("search-at-start"));

    Say(QStringLiteral("2. go to the citations the reader copies"));
    OpenRow(panel, 7);
    const QString strCopied = panel.CitationOfPageRead();
    // The same kind of citation in several spellings: as the panel itself writes it, with title
    // marks, with plain spaces, with full-width digits, and one naming volume 99.
    for (const QString& strCited : {strCopied, QStringLiteral("《楚辭》卷一，第26頁"), QStringLiteral("楚辭 卷一 26"),
                                    QStringLiteral("楚辭 卷一 ２６"), QStringLiteral("《楚辭》卷九十九，第1頁")}) {
        QStringList vecMessages;
        // Messages are collected here instead of stopping the walk in a box. The hook holds a
        // reference to this round's list, so the previous hook must be put back before the round
        // ends.
        const auto previous = SetMessageHook([&](QWidget*, const QString& strText) { vecMessages << strText; });
        // Every round leaves from this same page. A citation that leads nowhere then shows up as a
        // reader still on it, rather than on the page the round before had reached.
        panel.GoToCitation(QStringLiteral("《詩經》國風一，第3頁"));
        frame.m_pGoToField->setText(strCited);
        QTest::keyClick(frame.m_pGoToField, Qt::Key_Return);
        Wait(500);
        SetMessageHook(previous);
        Say(QStringLiteral("   %1 → now reading %2 %3")
                .arg(strCited, panel.CitationOfPageRead(), vecMessages.join(u'|')));
    }
    Shot(QStringLiteral("go-to-citation"));

    Say(QStringLiteral("3. open a result, next volume and back, search again"));
    Search(panel, QStringLiteral("明月"));
    OpenRow(panel, 0);
    frame.OnNextVolume();
    Wait(300);
    frame.OnPrevVolume();
    Wait(300);
    // Called directly rather than through Search, so the field and the tab stay just as the volume
    // steps left them.
    panel.OnSearch();
    Wait(500);
    Say(QStringLiteral("   ") + Summary(panel));

    Say(QStringLiteral("4. vertical writing: open a result, Alt+F3 from its first hit to the row before"));
    view.SetVerticalMode(true);
    OpenRow(panel, 5);
    Shot(QStringLiteral("vertical-open-row"));
    const QString strBefore = panel.ReadingPositionText();
    // Keys reach the window's shortcuts only while it is the active one.
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame, 2000))
        Say(QStringLiteral("   the window did not become active: the keys go nowhere"));
    // Row 5 has just been opened at its first hit, so going back one hit has to cross into the row
    // before. The position texts taken on both sides of the key show whether it did.
    QTest::keySequence(&frame, QKeySequence(Qt::ALT | Qt::Key_F3));
    Shot(QStringLiteral("vertical-alt-F3"));
    Say(QStringLiteral("   hit and row before Alt+F3 \"%1\", after \"%2\"").arg(strBefore, panel.ReadingPositionText()));
    view.SetVerticalMode(false);

    Say(QStringLiteral("5. the search history: a whole-work entry run from a narrower range"));
    Search(panel, QStringLiteral("春*秋"));
    const QString strWhole = Summary(panel);
    // A very long query, there to stretch the history menu; its width is printed below beside the
    // screen's.
    Search(panel, QStringLiteral("明月清風明月清風明月清風明月清風明月清風明月清風明月清風明月清風明月清風"));
    // The range is now one book, while the entry to be rerun was searched before this narrowing.
    // Equal summaries show that the entry brought its own range back.
    ChooseTreeItem(panel, FirstBookItem(panel));
    panel.m_wndTab->setCurrentIndex(1);
    const CSearchHistory::Entry* pEntry = nullptr;
    for (const CSearchHistory::Entry& entry : panel.m_pHistory->History().Entries())
        if (entry.strKeywords == u"春*秋")
            pEntry = &entry;
    if (pEntry) {
        // Copied before it is run, because running it is itself a search and may change the
        // history that pEntry points into.
        const CSearchHistory::Entry entry = *pEntry;
        panel.RunHistoryEntry(entry);
        Wait(500);
        Say(QStringLiteral("   first run: %1; from the history: %2").arg(strWhole, Summary(panel)));
    } else {
        Say(QStringLiteral("   no history entry for 春*秋"));
    }
    QMenu* pMenu = panel.m_pHistory->BuildMenu();
    // popup returns at once, unlike exec, so the walk can read the labels and take the picture
    // while the menu is open.
    pMenu->popup(panel.m_wndKeyword->mapToGlobal(QPoint(0, panel.m_wndKeyword->height())));
    Wait(300);
    QStringList vecLabels;
    for (QAction* pAction : pMenu->actions())
        vecLabels << pAction->text();
    Say(QStringLiteral("   history menu %1 px wide (screen %2): %3")
            .arg(pMenu->width())
            .arg(QGuiApplication::primaryScreen()->size().width())
            .arg(vecLabels.join(QStringLiteral(" | "))));
    Shot(QStringLiteral("history-menu"));
    pMenu->close();

    Say(QStringLiteral("6. untick a written form, then choose a counted tree node"));
    panel.SelectWholeWork();
    Search(panel, QStringLiteral("国"));
    WaitForForms(panel);
    QString strUnticked;
    // Unticks the first form that differs from the character searched and stops there, leaving the
    // others ticked. click() acts as the reader's mouse would, signals included. If there is no
    // other form, the printed name stays empty.
    for (const CWrittenFormsBox::FormBox& box : panel.m_pForms->Boxes())
        if (box.strForm != QStringLiteral("国")) {
            strUnticked = box.strForm;
            box.pBox->click();
            break;
        }
    Wait(500);
    Say(QStringLiteral("   unticked %1: %2").arg(strUnticked, Summary(panel)));
    ChooseTreeItem(panel, FirstBookItem(panel));
    WaitForForms(panel);
    Wait(300);
    QString strTicks;
    for (const CWrittenFormsBox::FormBox& box : panel.m_pForms->Boxes())
        strTicks += box.strForm + (box.pBox->isChecked() ? QStringLiteral("☑ ") : QStringLiteral("☐ "));
    Say(QStringLiteral("   after the tree node: forms %1; %2").arg(strTicks, Summary(panel)));
    Say(QStringLiteral("7. choose 全書 after narrowing by a counted node"));
    ChooseTreeItem(panel, panel.m_pWholeWorkItem);
    Say(QStringLiteral("   ") + Summary(panel));
    panel.m_wndTab->setCurrentIndex(1);
    Shot(QStringLiteral("forms-after-whole-work"));
    // Ticks every form again, so that the steps after this one do not start from a narrowed
    // choice.
    for (const CWrittenFormsBox::FormBox& box : panel.m_pForms->Boxes())
        if (!box.pBox->isChecked())
            box.pBox->click();

    Say(QStringLiteral("8. a row on list page 2, Enter"));
    Search(panel, QStringLiteral("不"));
    panel.OnNextResultPage();
    Wait(300);
    OpenRow(panel, 3);
    QTest::keyClick(panel.m_lstResults, Qt::Key_Return);
    Wait(500);
    Say(QStringLiteral("   list page box \"%1\" of \"%2\"; %3")
            .arg(panel.m_edtPage->text(), panel.m_stcPageTotal->text(), Summary(panel)));

    Say(QStringLiteral("9. a result page reached by other ways than its row; a new search while a page is shown"));
    Search(panel, QStringLiteral("之"));
    OpenRow(panel, 0);
    const QString strResultPage = panel.CitationOfPageRead();
    // Steps off the result page and back without touching the list, so the page is reached by
    // another way than its row. F3 counts as on when there is a hit to go to in either direction.
    frame.OnNextPage();
    Wait(300);
    frame.OnPrevPage();
    Wait(500);
    Say(QStringLiteral("   page step away and back to %1: F3 %2")
            .arg(panel.CitationOfPageRead(),
                 panel.CanNextHit() || panel.CanPrevHit() ? QStringLiteral("on") : QStringLiteral("off")));
    // Moves to another book first; otherwise typing the citation of the page already shown would
    // prove nothing.
    panel.GoToCitation(QStringLiteral("《詩經》國風一，第3頁"));
    Wait(300);
    frame.m_pGoToField->setText(strResultPage);
    QTest::keyClick(frame.m_pGoToField, Qt::Key_Return);
    Wait(500);
    Say(QStringLiteral("   go to %1: F3 %2")
            .arg(panel.CitationOfPageRead(),
                 panel.CanNextHit() || panel.CanPrevHit() ? QStringLiteral("on") : QStringLiteral("off")));
    Search(panel, QStringLiteral("鶴"));
    Say(QStringLiteral("   searched 鶴 on that page: F3 %1")
            .arg(panel.CanNextHit() || panel.CanPrevHit() ? QStringLiteral("on") : QStringLiteral("off")));
    Shot(QStringLiteral("page-marked-after-new-search"));

    Say(QStringLiteral("10. sort by 巻, search again"));
    panel.OnResultColumnClick(2);
    Wait(300);
    const QHeaderView* pHeader = panel.m_lstResults->header();
    Say(QStringLiteral("   sorted: arrow on column %1").arg(pHeader->sortIndicatorSection()));
    Search(panel, QStringLiteral("明月"));
    // Column -1 stands for no arrow shown. The first three rows are printed from column 2, the one
    // sorted by, so the arrow can be checked against the real order.
    Say(QStringLiteral("   searched again: arrow on column %1, first rows %2 / %3 / %4")
            .arg(pHeader->isSortIndicatorShown() ? pHeader->sortIndicatorSection() : -1)
            .arg(panel.m_lstResults->GetItemText(0, 2), panel.m_lstResults->GetItemText(1, 2),
                 panel.m_lstResults->GetItemText(2, 2)));
    Shot(QStringLiteral("sorted-then-searched"));

    Say(QStringLiteral("11. full-width wildcards; queries of wildcards or punctuation only"));
    for (const QString& strQuery : {QStringLiteral("春＊秋"), QStringLiteral("明？光"), QStringLiteral("?"),
                                    QStringLiteral("*"), QStringLiteral("???"), QStringLiteral("。，！")}) {
        QStringList vecMessages;
        const auto previous = SetMessageHook([&](QWidget*, const QString& strText) { vecMessages << strText; });
        Search(panel, strQuery);
        SetMessageHook(previous);
        Say(QStringLiteral("   %1 → %2 %3").arg(strQuery, Summary(panel), vecMessages.join(u'|')));
    }
    // The same refused query once more, this time without the hook, so that the real message box
    // opens and can be photographed.
    ShotOfModal(QStringLiteral("refused-query"), [&] { Search(panel, QStringLiteral("???")); });

    Say(QStringLiteral("12. ヘルプ → ヘルプ"));
    frame.OnCommand(ID_HELP_FILE);
    Shot(QStringLiteral("help"));

    Say(QStringLiteral("13. 印刷設定; 印刷"));
    Search(panel, QStringLiteral("明月"));
    OpenRow(panel, 0);
    ShotOfModal(QStringLiteral("print-setup"), [&] { frame.OnCommand(ID_PRINT_SETUP); });
    ShotOfModal(QStringLiteral("print"), [&] { frame.OnCommand(ID_PRINT); });

    Say(QStringLiteral("14. menus with their keys; several rows selected"));
    for (QAction* pTop : frame.menuBar()->actions()) {
        QMenu* pSub = pTop->menu();
        if (!pSub)
            continue;
        QStringList vecItems;
        for (QAction* pItem : pSub->actions())
            if (!pItem->isSeparator())
                vecItems << pItem->text() +
                                (pItem->shortcut().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" [") + pItem->shortcut().toString() + QStringLiteral("]"));
        Say(QStringLiteral("   %1: %2").arg(pTop->text(), vecItems.join(QStringLiteral(", "))));
    }
    // Opens the third menu. value(2) gives null rather than failing when the bar has fewer.
    frame.menuBar()->setActiveAction(frame.menuBar()->actions().value(2));
    Shot(QStringLiteral("menu"));
    QTest::keyClick(frame.menuBar(), Qt::Key_Escape);
    QTest::keyClick(frame.menuBar(), Qt::Key_Escape);
    panel.m_wndTab->setCurrentIndex(1);
    OpenRow(panel, 0);
    const QRect rcRow = panel.m_lstResults->visualItemRect(panel.m_lstResults->topLevelItem(4));
    // The click goes to the viewport because visualItemRect is in its coordinates. With row 0
    // opened just before, a Shift+click on row 4 should extend the selection over five rows.
    QTest::mouseClick(panel.m_lstResults->viewport(), Qt::LeftButton, Qt::ShiftModifier, rcRow.center());
    Wait(300);
    Say(QStringLiteral("   shift+click row 5 after row 1: %1 rows selected")
            .arg(panel.m_lstResults->selectedItems().size()));
    Shot(QStringLiteral("rows-selected"));

    Say(QStringLiteral("15. search 雲: where the list starts before and after the forms come"));
    // Search is not used here because its half-second wait could let the forms arrive. The list's
    // top has to be read straight after OnSearch to catch any jump they cause.
    panel.m_wndKeyword->setText(QStringLiteral("雲"));
    panel.OnSearch();
    const int nTopAtOnce = panel.m_lstResults->geometry().top();
    WaitForForms(panel);
    Wait(300);
    Say(QStringLiteral("   list top %1 px at once, %2 px once the forms are shown")
            .arg(nTopAtOnce)
            .arg(panel.m_lstResults->geometry().top()));
    Shot(QStringLiteral("forms-of-雲"));

    Say(QStringLiteral("16. 用例 of 明月, sorted by the context after, before, then by place; a line opened"));
    Search(panel, QStringLiteral("明月"));
    CConcordanceTab& tab = *panel.m_pConcordance;
    panel.m_wndTab->setCurrentIndex(2);
    tab.SortBox()->setCurrentIndex(0);
    // Both conditions are needed: before the build has begun the tab may not be building and yet
    // hold no lines.
    if (!QTest::qWaitFor([&] { return !tab.IsBuilding() && tab.Model()->rowCount() > 0; }, 20000))
        Say(QStringLiteral("   the lines were not built in 20 s"));
    Say(QStringLiteral("   %1 lines, status \"%2\"").arg(tab.Model()->rowCount()).arg(tab.StatusLabel()->text()));
    Shot(QStringLiteral("concordance-by-right"));
    // Sort 0 was photographed above; these are the context before and the place. The time printed
    // includes the polling of the wait, so small differences mean little, and after a timeout it
    // is about 20000 ms.
    for (int nSort : {1, 2}) {
        QElapsedTimer timer;
        timer.start();
        tab.SortBox()->setCurrentIndex(nSort);
        if (!QTest::qWaitFor([&] { return !tab.IsBuilding(); }, 20000))
            Say(QStringLiteral("   the lines were not sorted in 20 s"));
        Say(QStringLiteral("   sorted by %1 in %2 ms, first line %3 %4 %5")
                .arg(tab.SortBox()->currentText())
                .arg(timer.elapsed())
                .arg(tab.Model()->data(tab.Model()->index(0, CConcordanceModel::kLeft)).toString(),
                     tab.Model()->data(tab.Model()->index(0, CConcordanceModel::kHit)).toString(),
                     tab.Model()->data(tab.Model()->index(0, CConcordanceModel::kRight)).toString()));
        Shot(nSort == 1 ? QStringLiteral("concordance-by-left") : QStringLiteral("concordance-by-place"));
    }
    // Raises the view's own signal for the third line, which stands in for a reader's double click
    // or Enter on it.
    emit tab.View()->activated(tab.Model()->index(2, CConcordanceModel::kHit));
    Shot(QStringLiteral("concordance-line-opened"));
    frame.close();
    return 0;
}
