// Browsing by contents: the tree, the range path, the browse page file,
// the slider and the page box, and the frame's page and volume commands
// with their enablement, across books and categories.

#include "panel_test_util.h"

#include "session/searchquery.h"
#include "widgets/resource.h"
#include "shell/scrolltoolbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace paneltest;

namespace {

// Document number of page nPage of the volume in nSlot.
std::size_t DocOf(int nSlot, int nPage)
{
    static const std::map<int, std::pair<std::size_t, int>> firstDocAndPage = {
        {kZhouyiVol1, {0, 1}}, {kZhouyiVol2, {3, 4}},  {kShangshuVol1, {5, 1}},
        {kShijiVol1, {7, 1}},  {kShijiVol2, {257, 1}},
    };
    const auto& [nDoc, nFirst] = firstDocAndPage.at(nSlot);
    return nDoc + std::size_t(nPage - nFirst);
}

// What the reader shows while browsing: the page, the slider and the box.
void ExpectBrowsing(PanelFrame& fx, int nSlot, int nPage, int nMin, int nMax)
{
    CLeftForm& panel = fx.Panel();
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, nSlot);
    EXPECT_EQ(panel.m_session.Browse().m_nCurPage, nPage);
    EXPECT_EQ(ReadFile(panel.m_strBrowsePage), StoredPage(DocOf(nSlot, nPage)));
    EXPECT_EQ(fx.View().GetLocationURL(), FileUrl(panel.m_strBrowsePage));
    const CXSliderCtrl& slider = fx.Frame().m_wndToolBar.m_wndSlider;
    EXPECT_EQ(slider.minimum(), nMin);
    EXPECT_EQ(slider.maximum(), nMax);
    EXPECT_EQ(slider.GetPos(), nPage);
    EXPECT_EQ(fx.Frame().m_wndToolBar.m_wndPageEdit.GetWindowText(), QStringLiteral("%1/%2").arg(kDocCount).arg(nPage));
}

} // namespace

TEST(Browse, TreeHoldsTheRecordsWithLevelOneAtTheTopAllCollapsed)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    QTreeWidget& tree = *panel.m_wndTree;
    // "全書", the whole work, above the categories.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("全書"));
    EXPECT_EQ(tree.topLevelItem(0)->data(0, Qt::UserRole).toInt(), CSearchQuery::kWholeWork);
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("經部"));
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("史部"));
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded());
    // Categories show the expand arrow as books do.
    EXPECT_TRUE(tree.rootIsDecorated());
    EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), QStringLiteral("周易"));
    EXPECT_EQ(tree.topLevelItem(1)->child(0)->child(1)->text(0), QStringLiteral("卷二"));
    ASSERT_EQ(panel.m_vecTreeItems.size(), 11u);
    for (int s = 1; s <= 10; ++s)
        EXPECT_EQ(panel.m_vecTreeItems[std::size_t(s)]->data(0, Qt::UserRole).toInt(), s);
    // Closed book normally, open book when selected.
    const QIcon icon = tree.topLevelItem(1)->icon(0);
    const auto image = [](const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(image(icon.pixmap(20, 20, QIcon::Normal)), image(QPixmap(BitmapPath(IDB_BOOK_CLOSED))));
    EXPECT_EQ(image(icon.pixmap(20, 20, QIcon::Selected)), image(QPixmap(BitmapPath(IDB_BOOK_OPEN))));
    EXPECT_EQ(QPixmap(BitmapPath(IDB_BOOK_OPEN)).size(), QSize(20, 20));
    // The panel starts on the contents tab with the range on the tree's
    // first item, the whole work.
    EXPECT_EQ(panel.m_wndTab->currentIndex(), 0);
    EXPECT_EQ(panel.m_wndTab->tabText(0), QStringLiteral("目録"));
    EXPECT_EQ(panel.m_wndTab->tabText(1), QStringLiteral("検索"));
    EXPECT_EQ(panel.m_session.Range(), CSearchQuery::kWholeWork);
    EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("全書"));
    EXPECT_EQ(panel.m_session.Browse().m_nCurItem, 0);
    EXPECT_EQ(fx.View().GetLocationURL(), QStringLiteral("about:blank"));
    EXPECT_TRUE(RecordedMessages().isEmpty());
}

TEST(Browse, SelectingItemsSetsTheRangeAndAVolumeShowsItsFirstPage)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    // A category or a book: the range only.
    for (auto [nSlot, pszPath] : {std::pair{kZhouyi, "經部\\周易"}, std::pair{kShiBu, "史部"}}) {
        SCOPED_TRACE(pszPath);
        fx.SelectItem(nSlot);
        EXPECT_EQ(panel.m_session.Range(), nSlot);
        EXPECT_EQ(panel.m_stcRange->text(), QString::fromUtf8(pszPath));
        EXPECT_EQ(panel.m_stcRange->text(), QString::fromUtf8(pszPath));
        EXPECT_EQ(panel.m_session.Browse().m_nCurItem, 0);
        EXPECT_EQ(fx.View().GetLocationURL(), QStringLiteral("about:blank"));
    }
    // A volume: its first page too; a volume that starts at page 4 keeps
    // its page numbers.
    fx.SelectItem(kZhouyiVol2);
    EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("經部\\周易\\卷二"));
    ExpectBrowsing(fx, kZhouyiVol2, 4, 4, 5);
    // Choosing a book afterwards changes the range but not what is shown.
    fx.SelectItem(kShiji);
    EXPECT_EQ(panel.m_session.Range(), kShiji);
    ExpectBrowsing(fx, kZhouyiVol2, 4, 4, 5);
    fx.SelectItem(kShijiVol1);
    ExpectBrowsing(fx, kShijiVol1, 1, 1, 250);
}

TEST(Browse, PageCommandsMoveThroughAVolumeWithTheirEnablement)
{
    PanelFrame fx;
    EXPECT_FALSE(fx.Enabled(ID_PREV_PAGE));
    EXPECT_FALSE(fx.Enabled(ID_NEXT_PAGE));
    EXPECT_FALSE(fx.Enabled(ID_PREV_VOLUME));
    EXPECT_FALSE(fx.Enabled(ID_NEXT_VOLUME));
    fx.SelectItem(kZhouyiVol1);
    struct Step {
        int nCommand; // 0: none, the state after selecting
        int nPage;
        bool bPrev, bNext;
    } steps[] = {
        {0, 1, false, true},           {ID_NEXT_PAGE, 2, true, true},  {ID_NEXT_PAGE, 3, true, false},
        {ID_PREV_PAGE, 2, true, true}, {ID_PREV_PAGE, 1, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nPage);
        if (step.nCommand)
            fx.Frame().FindAction(step.nCommand)->trigger();
        QApplication::processEvents();
        ExpectBrowsing(fx, kZhouyiVol1, step.nPage, 1, 3);
        EXPECT_EQ(fx.Enabled(ID_PREV_PAGE), step.bPrev);
        EXPECT_EQ(fx.Enabled(ID_NEXT_PAGE), step.bNext);
    }
    // A disabled command does nothing.
    fx.Frame().OnCommand(ID_PREV_PAGE);
    ExpectBrowsing(fx, kZhouyiVol1, 1, 1, 3);
}

TEST(Browse, VolumeCommandsCrossBooksAndCategoriesAndTheTreeFollowsButTheRangeStays)
{
    PanelFrame fx;
    CLeftForm& panel = fx.Panel();
    fx.SelectItem(kZhouyiVol1);
    EXPECT_FALSE(fx.Enabled(ID_PREV_VOLUME));
    EXPECT_TRUE(fx.Enabled(ID_NEXT_VOLUME));
    struct Step {
        int nCommand;
        int nSlot, nFirst, nLast;
        const char* pszRange;
        bool bPrev, bNext;
    } steps[] = {
        {ID_NEXT_VOLUME, kZhouyiVol2, 4, 5, "經部\\周易\\卷二", true, true},
        {ID_NEXT_VOLUME, kShangshuVol1, 1, 2, "經部\\尚書\\卷一", true, true}, // into the next book
        {ID_NEXT_VOLUME, kShijiVol1, 1, 250, "史部\\史記\\卷一", true, true}, // into the next category
        {ID_NEXT_VOLUME, kShijiVol2, 1, 2, "史部\\史記\\卷二", true, false},
        {ID_PREV_VOLUME, kShijiVol1, 1, 250, "史部\\史記\\卷一", true, true},
        {ID_PREV_VOLUME, kShangshuVol1, 1, 2, "經部\\尚書\\卷一", true, true}, // back across categories
        {ID_PREV_VOLUME, kZhouyiVol2, 4, 5, "經部\\周易\\卷二", true, true},
        {ID_PREV_VOLUME, kZhouyiVol1, 1, 3, "經部\\周易\\卷一", false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszRange);
        fx.Frame().FindAction(step.nCommand)->trigger();
        QApplication::processEvents();
        ExpectBrowsing(fx, step.nSlot, step.nFirst, step.nFirst, step.nLast);
        EXPECT_EQ(panel.m_wndTree->currentItem(), panel.m_vecTreeItems[std::size_t(step.nSlot)]);
        EXPECT_TRUE(panel.m_wndTree->currentItem()->isSelected());
        // Only a choice in the tree changes the range.
        EXPECT_EQ(panel.m_session.Range(), kZhouyiVol1);
        EXPECT_EQ(panel.m_stcRange->text(), QStringLiteral("經部\\周易\\卷一"));
        EXPECT_EQ(fx.Enabled(ID_PREV_VOLUME), step.bPrev);
        EXPECT_EQ(fx.Enabled(ID_NEXT_VOLUME), step.bNext);
    }
    EXPECT_TRUE(RecordedMessages().isEmpty());

    // Arriving regardless of the enablement: the messages, and nothing moves.
    fx.Frame().OnPrevVolume();
    EXPECT_EQ(RecordedMessages(), QStringList{QStringLiteral("これ以上戻れません。もう巻一に至っています。")});
    ExpectBrowsing(fx, kZhouyiVol1, 1, 1, 3);
    fx.SelectItem(kShijiVol2);
    RecordedMessages().clear();
    fx.Frame().OnNextVolume();
    EXPECT_EQ(RecordedMessages(), QStringList{QStringLiteral("もう最後の巻まで至りました。")});
    ExpectBrowsing(fx, kShijiVol2, 1, 1, 2);
}

TEST(Browse, ReleasingTheSliderShowsThePageUnderTheThumb)
{
    PanelFrame fx;
    CXSliderCtrl& slider = fx.Frame().m_wndToolBar.m_wndSlider;
    // Without a volume the slider shows nothing.
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(fx.View().GetLocationURL(), QStringLiteral("about:blank"));

    fx.SelectItem(kShijiVol1);
    slider.setFocus();
    QApplication::processEvents();
    // A key press moves the thumb; its release shows the page.
    QTest::keyPress(&slider, Qt::Key_Right);
    EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurPage, 1) << "nothing changes before the key is released";
    QTest::keyRelease(&slider, Qt::Key_Right);
    ExpectBrowsing(fx, kShijiVol1, 2, 1, 250);
    QTest::keyClick(&slider, Qt::Key_End);
    ExpectBrowsing(fx, kShijiVol1, 250, 1, 250);

    // A drag ends with the mouse button's release.
    slider.SetPos(40);
    EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurPage, 250) << "setting the position alone shows nothing";
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(1, 1));
    QApplication::processEvents();
    EXPECT_EQ(fx.Panel().m_session.Browse().m_nCurPage, slider.GetPos());
    EXPECT_EQ(ReadFile(fx.Panel().m_strBrowsePage), StoredPage(DocOf(kShijiVol1, slider.GetPos())));
    EXPECT_EQ(slider.cursor().shape(), Qt::SizeHorCursor);
}

TEST(Browse, MissingContentsAndIndexShowTheirMessagesAndLeaveThePanelUp)
{
    QTemporaryDir empty;
    PanelFrame fx(empty.path());
    EXPECT_EQ(RecordedMessages(),
              (QStringList{QStringLiteral("データを開けませんでした。"), QStringLiteral("you delete data file!")}));
    CLeftForm& panel = fx.Panel();
    EXPECT_EQ(panel.m_wndTree->topLevelItemCount(), 0);
    EXPECT_FALSE(panel.m_session.Index().IsOpen());
    EXPECT_TRUE(panel.m_stcRange->text().isEmpty());
    // Searching has no range to search.
    RecordedMessages().clear();
    fx.Search(QStringLiteral("明月"));
    EXPECT_EQ(RecordedMessages(), QStringList{QStringLiteral("検索範囲をまた指定していません。")});
    EXPECT_FALSE(fx.Enabled(ID_NEXT_VOLUME));
}

TEST(Browse, PageFilesLiveInThePrivateFolderAndGoWithThePanel)
{
    QString strBrowse, strResult1, strResult2;
    {
        PanelFrame fx;
        CLeftForm& panel = fx.Panel();
        strBrowse = panel.m_strBrowsePage;
        strResult1 = panel.m_strResultPage1;
        strResult2 = panel.m_strResultPage2;
        const QString strFolder = platform::PrivateTempFolder();
        EXPECT_EQ(strBrowse, strFolder + QStringLiteral("/windows.html"));
        EXPECT_EQ(strResult1, strFolder + QStringLiteral("/windows1.html"));
        EXPECT_EQ(strResult2, strFolder + QStringLiteral("/windows2.html"));
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(strFolder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        fx.SelectItem(kZhouyiVol1);
        fx.Search(QStringLiteral("明月"));
        fx.OpenRow(0);
        fx.OpenRow(0); // the same row again: the second file
        for (const QString& strPath : {strBrowse, strResult1, strResult2})
            EXPECT_TRUE(QFile::exists(strPath)) << strPath.toStdString();
        // The trace of the contents is written only with the debug trace on.
        EXPECT_FALSE(QFile::exists(strFolder + QStringLiteral("/nadr.txt")));
        EXPECT_FALSE(QFile::exists(QStringLiteral("nadr.txt")));
    }
    for (const QString& strPath : {strBrowse, strResult1, strResult2})
        EXPECT_FALSE(QFile::exists(strPath)) << strPath.toStdString();
}

TEST(Browse, ContentsTraceGoesToThePrivateFolderWhenTheDebugTraceIsOn)
{
    QLoggingCategory::setFilterRules(QStringLiteral("nadr.debug=true"));
    {
        PanelFrame fx;
        const QByteArray trace = ReadFile(platform::PrivateTempFolder() + QStringLiteral("/nadr.txt"));
        EXPECT_TRUE(trace.startsWith("name=經部\tdocID=1\tdocNo=7\tcurFileName=1\n\tname=周易\tdocID=1\tdocNo=5\t"))
            << trace.left(200).toStdString();
        EXPECT_TRUE(trace.contains("\t\tname=卷二\tdocID=4\tdocNo=2\tcurFileName=4\n"));
    }
    QLoggingCategory::setFilterRules(QString());
}
