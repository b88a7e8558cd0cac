// The reader's aids through their widgets: the character finder (a radical
// listed with the characters found first, a character chosen going into the
// keyword field at its cursor), the settings dialog (a change written to the
// profile and followed by the page view and the citation at once) and the
// start-up options read back by a new panel. Characters outside the basic
// plane drawn by the widgets' fonts.

#include "panel_test_util.h"

#include "panel/charfinderdlg.h"
#include "panel/readersettings.h"
#include "panel/settingsdlg.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

using namespace paneltest;

namespace {

// Waits for the finder's listing to reach its list.
bool WaitForListing(CCharFinderDlg& dlg)
{
    return QTest::qWaitFor(
        [&] { return !dlg.IsBusy() && dlg.m_stcStatus->text() != QString::fromUtf8(CCharFinderDlg::kLoadingText); },
        30000);
}

// The list's first rows as "鶴250 鷺101 ...".
QString FirstRows(const CCharFinderDlg& dlg, int nRows)
{
    QStringList vecRows;
    for (int i = 0; i < nRows && i < dlg.m_lstChars->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = dlg.m_lstChars->topLevelItem(i);
        vecRows.append(pItem->text(CCharFinderDlg::kChar) + pItem->text(CCharFinderDlg::kCount));
    }
    return vecRows.join(QLatin1Char(' '));
}

// Puts the defaults back, for the tests that run after in this process.
struct SettingsRestorer {
    ~SettingsRestorer() { CReaderSettings().Save(); }
};

// Runs a script in the page's isolated world and waits for its value.
QVariant Evaluate(CBookView& view, const QString& strScript)
{
    QVariant value;
    bool bDone = false;
    view.page()->runJavaScript(strScript, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        value = v;
        bDone = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!bDone && timer.elapsed() < 20000)
        QTest::qWait(20);
    return value;
}

// One character drawn in a font, as an image.
QImage Drawn(const QFont& font, char32_t c)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    return image;
}

} // namespace

TEST(ReaderAids, TheFinderListsARadicalWithTheCharactersFoundFirst)
{
    CCharFinderDlg dlg(QString::fromStdString(DataFolder()));
    dlg.show();
    // The test corpus: 鶴 on 251 pages, 鷺 on 101, 鳩 on 100, 鳴 once,
    // 雁 twice, 月 five times.
    struct Case {
        int nRadical;
        int nStrokes;
        const char* pszFirst;
        const char* pszStatus;
    };
    const Case cases[] = {
        {196, -1, "鶴251 鷺101 鳩100 鳴1", "鳥部（196）："},
        {196, 2, "鳩100", "鳥部（196）＋2画："},
        {196, 12, "鷺101", "鳥部（196）＋12画："},
        {172, 4, "雁2", "隹部（172）＋4画："},
        {74, -1, "月5", "月部（74）："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 +%2").arg(c.nRadical).arg(c.nStrokes).toStdString());
        dlg.ShowRadical(c.nRadical, c.nStrokes);
        // The worker's answer comes through the event loop: until then the
        // list is empty and says it is loading.
        EXPECT_EQ(dlg.m_stcStatus->text(), QString::fromUtf8(CCharFinderDlg::kLoadingText));
        EXPECT_EQ(dlg.m_lstChars->topLevelItemCount(), 0);
        ASSERT_TRUE(WaitForListing(dlg));
        const QString strFirst = QString::fromUtf8(c.pszFirst);
        EXPECT_EQ(FirstRows(dlg, int(strFirst.count(QLatin1Char(' ')) + 1)).toStdString(), c.pszFirst);
        EXPECT_TRUE(dlg.m_stcStatus->text().startsWith(QString::fromUtf8(c.pszStatus)))
            << dlg.m_stcStatus->text().toStdString();
        EXPECT_EQ(dlg.m_cmbRadical->currentData().toInt(), c.nRadical);
        EXPECT_EQ(dlg.m_spnStrokes->value(), c.nStrokes);
        EXPECT_EQ(std::size_t(dlg.m_lstChars->topLevelItemCount()), dlg.Rows().size());
    }
    // Radical 196 lists its characters not found without a count of more
    // than 0, after the found ones.
    dlg.ShowRadical(196);
    ASSERT_TRUE(WaitForListing(dlg));
    EXPECT_TRUE(dlg.m_stcStatus->text().contains(QStringLiteral("うち資料にあるもの 4字")))
        << dlg.m_stcStatus->text().toStdString();
    EXPECT_EQ(dlg.m_lstChars->topLevelItem(4)->text(CCharFinderDlg::kCount), QStringLiteral("0"));

    // Two radicals chosen in a row: the second is listed, the first dropped.
    dlg.ShowRadical(196, 2);
    dlg.ShowRadical(172, 4);
    ASSERT_TRUE(WaitForListing(dlg));
    EXPECT_EQ(FirstRows(dlg, 1).toStdString(), "雁2");

    // The radical typed as a number, its ideograph or its Kangxi Radicals
    // form; anything else is refused and changes nothing.
    struct Typed {
        const char* pszText;
        int nRadical;
    };
    const Typed typed[] = {{"196", 196}, {"鳥", 196}, {"⿃", 196}, {" 205 ", 205}, {"黽", 205},
                           {"0", 0},     {"215", 0},  {"鶴", 0},   {"", 0},        {"鳥鳥", 0}};
    dlg.ShowRadical(1);
    ASSERT_TRUE(WaitForListing(dlg));
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.pszText);
        const int nBefore = dlg.m_cmbRadical->currentData().toInt();
        EXPECT_EQ(dlg.ChooseRadicalText(QString::fromUtf8(t.pszText)), t.nRadical != 0);
        EXPECT_EQ(dlg.m_cmbRadical->currentData().toInt(), t.nRadical ? t.nRadical : nBefore);
        ASSERT_TRUE(WaitForListing(dlg));
    }
}

TEST(ReaderAids, AFoundCharacterGoesIntoTheKeywordFieldAtItsCursor)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    panel.m_wndTab->setCurrentIndex(1);
    CHtmlCtrl& field = *panel.m_wndKeyword;
    // 鳥 typed before the cursor: the finder opens on its radical.
    field.setText(QStringLiteral("明鳥月"));
    field.setCursorPosition(2);
    field.CharFinderAction()->trigger();
    CCharFinderDlg* pDlg = panel.CharFinder();
    ASSERT_NE(pDlg, nullptr);
    EXPECT_TRUE(pDlg->isVisible());
    ASSERT_TRUE(WaitForListing(*pDlg));
    EXPECT_EQ(pDlg->m_cmbRadical->currentData().toInt(), 196);

    // A double click on 鶴, the first row (the test's double click is
    // its second click: the first goes before it).
    QTreeWidget& list = *pDlg->m_lstChars;
    const QRect rcRow = list.visualItemRect(list.topLevelItem(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rcRow.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rcRow.center());
    EXPECT_EQ(field.text(), QStringLiteral("明鳥鶴月")) << field.text().toStdString();
    EXPECT_EQ(field.cursorPosition(), 3);
    EXPECT_TRUE(pDlg->isVisible()) << "the finder stays for the next character";

    // Enter on a row: 鷺 at the cursor, in place of a selection.
    field.setSelection(0, 1);
    list.setCurrentItem(list.topLevelItem(1));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("鷺鳥鶴月")) << field.text().toStdString();

    // A character outside the basic plane goes in whole (two UTF-16 units).
    pDlg->ShowRadical(196, 2);
    ASSERT_TRUE(WaitForListing(*pDlg));
    QTreeWidgetItem* pExtB = nullptr;
    for (int i = 0; i < list.topLevelItemCount() && !pExtB; ++i)
        if (list.topLevelItem(i)->text(CCharFinderDlg::kChar).size() == 2)
            pExtB = list.topLevelItem(i);
    ASSERT_NE(pExtB, nullptr);
    field.setText(QString());
    emit list.itemActivated(pExtB, 0);
    EXPECT_EQ(field.text(), pExtB->text(CCharFinderDlg::kChar));

    // The 編集 menu's item opens the same finder, where it was left.
    QAction* pMenuItem = fx.Frame().findChild<QAction*>(QStringLiteral("CharFinder"));
    ASSERT_NE(pMenuItem, nullptr);
    pDlg->hide();
    pMenuItem->trigger();
    EXPECT_EQ(panel.CharFinder(), pDlg);
    EXPECT_TRUE(pDlg->isVisible());
    EXPECT_EQ(pDlg->m_cmbRadical->currentData().toInt(), 196);
}

TEST(ReaderAids, CharactersOutsideTheBasicPlaneAreDrawnByTheWidgetsFonts)
{
    // 𠀀 (U+20000, Extension B) against a private-use character that no
    // font draws: a missing glyph would look like the latter.
    QFont font;
    font.setFamilies(CHtmlCtrl::FontFamilies());
    font.setPixelSize(CCharFinderDlg::kCharPixels);
    const QImage missing = Drawn(font, U'\U0010FFFD');
    for (char32_t c : {U'\U00020000', U'\U00029F92', U'\U0002A700'}) {
        SCOPED_TRACE(std::uint32_t(c));
        EXPECT_TRUE(Drawn(font, c) != missing);
        EXPECT_TRUE(Drawn(QApplication::font(), c) != missing) << "the application's font falls back too";
    }
}

TEST(ReaderAids, TheSettingsAreKeptAndTheViewAndCitationFollowAtOnce)
{
    SettingsRestorer restorer;
    PanelFrame fx;
    CBookView& view = fx.View();
    fx.Search(QStringLiteral("明月"));
    fx.OpenRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.url().toString() == view.GetLocationURL(); }, 20000));
    EXPECT_EQ(fx.Panel().CitationOfPageRead(), QStringLiteral("《周易》卷一，第1頁"));

    // The dialog is modal: it is worked from inside its own loop.
    bool bWorked = false;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CSettingsDlg*>(QApplication::activeModalWidget());
        if (!pDlg) {
            ADD_FAILURE() << "no settings dialog";
            return;
        }
        pDlg->m_spnFontSize->setValue(26);
        EXPECT_EQ(platform::GetProfileString(QStringLiteral("View"), QStringLiteral("FontSize")), QStringLiteral("26"));
        EXPECT_EQ(view.ReadingStyle().FontPixels(), 26);
        const int nHana = pDlg->m_cmbFont->findData(QStringLiteral("HanaMinA"));
        EXPECT_GE(nHana, 0) << "fonts-hanazono is installed";
        pDlg->m_cmbFont->setCurrentIndex(nHana);
        EXPECT_EQ(platform::GetProfileString(QStringLiteral("View"), QStringLiteral("FontFamily")),
                  QStringLiteral("HanaMinA"));
        EXPECT_TRUE(view.ReadingStyle().StyleSheet().contains(QStringLiteral("'HanaMinA', 'Noto Serif CJK TC'")));
        pDlg->m_chkVertical->setChecked(true);
        EXPECT_TRUE(view.ReadingStyle().IsVertical());
        QAction* pVertical = fx.Frame().findChild<QAction*>(QStringLiteral("VerticalMode"));
        EXPECT_TRUE(pVertical && pVertical->isChecked()) << "the 表示 menu follows";
        pDlg->m_cmbCitation->setCurrentIndex(1);
        EXPECT_EQ(platform::GetProfileString(QStringLiteral("Settings"), QStringLiteral("CitationForm")),
                  QStringLiteral("1"));
        EXPECT_EQ(fx.Panel().CitationOfPageRead(), QStringLiteral("經部《周易》卷一，第1頁"));
        bWorked = true;
        pDlg->reject();
    });
    QAction* pSettings = fx.Frame().findChild<QAction*>(QStringLiteral("Settings"));
    ASSERT_NE(pSettings, nullptr);
    pSettings->trigger();
    ASSERT_TRUE(bWorked);

    // The page on show restyled: its text in the size chosen, written
    // vertically.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Evaluate(view, QStringLiteral("getComputedStyle(document.querySelector('td.nadr-text')).fontSize"))
                       .toString() == QStringLiteral("26px");
        },
        20000));
    EXPECT_EQ(Evaluate(view, QStringLiteral("getComputedStyle(document.documentElement).writingMode")).toString(),
              QStringLiteral("vertical-rl"));

    // A family name cannot close the style sheet's quotes or rule.
    CReadingStyle style;
    style.SetFont(QStringLiteral("Evil'} body{x\\\"</style>"), 20);
    EXPECT_EQ(style.FontFamily(), QStringLiteral("Evil bodyx/style"));

    // A dialog opened again shows what the profile keeps.
    CSettingsDlg again;
    const CReaderSettings shown = again.Settings();
    EXPECT_EQ(shown.nFontPixels, 26);
    EXPECT_EQ(shown.strFontFamily, QStringLiteral("HanaMinA"));
    EXPECT_TRUE(shown.bVertical);
    EXPECT_TRUE(shown.bCitationWithCategory);
}

TEST(ReaderAids, TheStartUpOptionsAreReadBackByANewPanel)
{
    SettingsRestorer restorer;
    {
        CSettingsDlg dlg;
        dlg.m_cmbStartScope->setCurrentIndex(1);
        dlg.m_chkStartVariants->setChecked(false);
        dlg.m_cmbStartMode->setCurrentIndex(1);
    }
    {
        PanelFrame fx;
        CLeftForm& panel = fx.Panel();
        EXPECT_EQ(panel.m_session.Scope(), CReaderSession::kMainText);
        EXPECT_TRUE(panel.m_radScope[1]->isChecked());
        EXPECT_TRUE(panel.m_radOr->isChecked());
        EXPECT_FALSE(panel.m_cmbUnit->isEnabled()) << "no unit for or";
        EXPECT_FALSE(panel.m_chkVariants->isChecked());
        // A search with the controls as they are searches the main text
        // only: 秋月 stands in an annotation.
        panel.m_wndTab->setCurrentIndex(1);
        panel.m_wndKeyword->setText(QStringLiteral("秋月"));
        panel.m_btnSearch->click();
        QApplication::processEvents();
        EXPECT_TRUE(panel.m_session.Rows().empty());
        EXPECT_FALSE(panel.m_session.Variants());
        EXPECT_EQ(panel.m_session.MatchMode(), 1);
    }
    // Entries out of range read as the defaults.
    struct Entry {
        const char* pszSection;
        const char* pszEntry;
        const char* pszValue;
    };
    const Entry entries[] = {{"Settings", "StartScope", "3"},   {"Settings", "StartMode", "-1"},
                             {"Settings", "StartVariants", ""}, {"View", "FontSize", "9"},
                             {"View", "FontSize", "49"},        {"View", "FontSize", "大"}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.pszEntry) + "=" + e.pszValue);
        CReaderSettings().Save();
        platform::WriteProfileString(QString::fromUtf8(e.pszSection), QString::fromUtf8(e.pszEntry),
                                     QString::fromUtf8(e.pszValue));
        EXPECT_EQ(CReaderSettings::Load(), CReaderSettings());
    }
    CReaderSettings().Save();
    PanelFrame fx;
    EXPECT_EQ(fx.Panel().m_session.Scope(), CReaderSession::kWholeText);
    EXPECT_TRUE(fx.Panel().m_radAnd->isChecked());
    EXPECT_TRUE(fx.Panel().m_chkVariants->isChecked());
}
