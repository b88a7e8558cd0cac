// Takes the screenshots of the reader's aids on a data set: the character
// finder opened from the keyword field on radical 205 (黽), its characters
// outside the basic plane, a character chosen into the field and searched,
// and the settings dialog with the page restyled by it. Prints how long
// the finder took to list radical 205, cold (the Unihan table not read
// yet) and warm, and how long the window was held each time. Runs the real
// main window under an X server (tools/readershots.sh runs any such
// program).
// Usage: aidsshots --data DIR --out DIR

#include "panel/bookview.h"
#include "panel/charfinderdlg.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "panel/settingsdlg.h"
#include "shell/book.h"
#include "shell/mainfrm.h"
#include "shotapp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace {

QString g_strOut;

void Shot(const char* pszName, int nWaitMs = 2500)
{
    SaveScreen(g_strOut, QString::fromUtf8(pszName), nWaitMs);
}

// Opens the finder from the keyword field with 黽 before the cursor, as a
// reader does, and times it: the call (the window held) and the listing.
bool OpenFinderOn205(CLeftForm& panel, const char* pszWhen)
{
    panel.m_wndKeyword->setText(QStringLiteral("黽"));
    panel.m_wndKeyword->setCursorPosition(1);
    QElapsedTimer timer;
    timer.start();
    panel.m_wndKeyword->CharFinderAction()->trigger();
    const qint64 nHeldMs = timer.elapsed();
    CCharFinderDlg* pDlg = panel.CharFinder();
    if (!pDlg)
        return false;
    bool bShown = false;
    QObject::connect(pDlg, &CCharFinderDlg::listingShown, pDlg, [&] { bShown = true; });
    if (!QTest::qWaitFor([&] { return bShown; }, 60000))
        return false;
    std::printf("finder on radical 205, %s: window held %lld ms, listed in %lld ms (%zu characters)\n", pszWhen,
                static_cast<long long>(nHeldMs), static_cast<long long>(timer.elapsed()), pDlg->Rows().size());
    std::fflush(stdout);
    return pDlg->m_cmbRadical->currentData().toInt() == 205;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::unique_ptr<CBookApp> pApp = StartShotApp(argc, argv, "aidsshots", g_strOut);
    if (!pApp)
        return 2;
    CMainFrame& frame = *pApp->MainFrame();
    CLeftForm& panel = *frame.m_pLeftForm;
    QTest::qWait(2000);
    panel.m_wndTab->setCurrentIndex(1);

    if (!OpenFinderOn205(panel, "cold")) {
        std::fprintf(stderr, "aidsshots: the finder did not list radical 205\n");
        return 1;
    }
    CCharFinderDlg& dlg = *panel.CharFinder();
    dlg.move(frame.geometry().topLeft() + QPoint(330, 120));
    Shot("1-finder-205");
    // The characters outside the basic plane, further down.
    for (int i = 0; i < dlg.m_lstChars->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = dlg.m_lstChars->topLevelItem(i);
        if (pItem->text(CCharFinderDlg::kChar).size() == 2) {
            dlg.m_lstChars->setCurrentItem(pItem);
            dlg.m_lstChars->scrollToItem(pItem, QAbstractItemView::PositionAtTop);
            break;
        }
    }
    Shot("2-finder-205-extension-b");
    dlg.hide();
    if (!OpenFinderOn205(panel, "warm")) {
        std::fprintf(stderr, "aidsshots: the finder did not list radical 205 again\n");
        return 1;
    }
    // The most frequent character of the radical chosen and searched.
    panel.m_wndKeyword->clear();
    QTreeWidgetItem* pFirst = dlg.m_lstChars->topLevelItem(0);
    if (pFirst)
        emit dlg.m_lstChars->itemActivated(pFirst, 0);
    dlg.ShowRadical(205, 4);
    if (!QTest::qWaitFor([&] { return !dlg.IsBusy(); }, 60000))
        return 1;
    Shot("3-finder-205-4-chosen");
    dlg.hide();
    panel.SearchAtStart(panel.m_wndKeyword->text());
    Shot("4-search-of-the-chosen");

    // The settings dialog over the page, then with a larger vertical page.
    auto* pSettings = new CSettingsDlg(&frame);
    QObject::connect(pSettings, &CSettingsDlg::settingsChanged, frame.m_pBookView, &CBookView::ReloadReadingStyle);
    pSettings->show();
    pSettings->move(frame.geometry().topLeft() + QPoint(420, 160));
    Shot("5-settings");
    pSettings->m_spnFontSize->setValue(24);
    pSettings->m_chkVertical->setChecked(true);
    Shot("6-settings-applied");
    pSettings->m_spnFontSize->setValue(18);
    pSettings->m_chkVertical->setChecked(false);
    pSettings->close();

    // A character outside the basic plane found, typed and searched: the
    // field and the page draw it too. Radical 30 (口) is the longest list.
    QElapsedTimer timer;
    timer.start();
    dlg.show();
    dlg.ShowRadical(30);
    if (!QTest::qWaitFor([&] { return !dlg.IsBusy(); }, 60000))
        return 1;
    std::printf("finder on radical 30 (the longest list), warm: listed in %lld ms (%zu characters)\n",
                static_cast<long long>(timer.elapsed()), dlg.Rows().size());
    dlg.ShowRadical(30, 10);
    if (!QTest::qWaitFor([&] { return !dlg.IsBusy(); }, 60000))
        return 1;
    for (int i = 0; i < dlg.m_lstChars->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = dlg.m_lstChars->topLevelItem(i);
        if (pItem->text(CCharFinderDlg::kChar).size() == 2) {
            dlg.m_lstChars->setCurrentItem(pItem);
            panel.m_wndKeyword->clear();
            emit dlg.m_lstChars->itemActivated(pItem, 0);
            break;
        }
    }
    Shot("7-finder-30-10-extension-b");
    dlg.hide();
    panel.SearchAtStart(panel.m_wndKeyword->text());
    Shot("8-extension-b-page");
    frame.close();
    return 0;
}
