#pragma once
// The data set the panel tests share and a main frame built over it.
//
// The corpus (slot: record; documents numbered in tree order):
//   1 經部
//     2 周易
//       3 卷一   pages 1-3   docs 0-2
//       4 卷二   pages 4-5   docs 3-4   (a volume that does not start at page 1)
//     5 尚書
//       6 卷一   pages 1-2   docs 5-6
//   7 史部
//     8 史記
//       9 卷一   pages 1-250 docs 7-256
//      10 卷二   pages 1-2   docs 257-258
// Texts are chosen for what they show:
//   周易 卷一 p1 "明月" three times: a result page with three anchors;
//   周易 卷一 p2 "春風" in the main text and "秋月" in an annotation: scopes;
//   史記 卷一: "鶴" on all 250 pages (three list pages), "鷺" on pages 1-101
//   (two list pages, the second with one row), "鳩" on pages 1-100 (exactly
//   one full list page).

#include "panel/bookview.h"
#include "panel/htmlctrl.h"
#include "panel/leftform.h"
#include "platform/platform.h"
#include "widgets/sortlistctrl.h"
#include "shell/book.h"
#include "shell/bookdoc.h"
#include "shell/mainfrm.h"
#include "shell/splash.h"
#include "support/corpusfixture.h"
#include "support/qttestprocess.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <string>

// Texts of the message boxes shown so far (the test program records them).
QStringList& RecordedMessages();

namespace paneltest {

enum Slot : int {
    kJingBu = 1,
    kZhouyi = 2,
    kZhouyiVol1 = 3,
    kZhouyiVol2 = 4,
    kShangshu = 5,
    kShangshuVol1 = 6,
    kShiBu = 7,
    kShiji = 8,
    kShijiVol1 = 9,
    kShijiVol2 = 10,
};
inline constexpr std::uint32_t kDocCount = 259;

struct PageText {
    std::string category, book, volume;
    int nPage;
    std::string strSearched;
};

inline std::string ShijiText(int nPage)
{
    return "鶴" + std::string(nPage <= 101 ? "，鷺" : "") + std::string(nPage <= 100 ? "，鳩" : "");
}

// Every page of the corpus in tree order (document order).
inline const std::vector<PageText>& Pages()
{
    static const std::vector<PageText> vecPages = [] {
        std::vector<PageText> v = {
            {"01_經部", "01_周易", "01_卷一", 1, "明月出天山，明月照我，明月。"},
            {"01_經部", "01_周易", "01_卷一", 2, "春風<font size=-1 color=\"#993366\">秋月</font>吹度"},
            {"01_經部", "01_周易", "01_卷一", 3, "白日依山盡"},
            {"01_經部", "01_周易", "02_卷二", 4, "鶴鳴于九皋"},
            {"01_經部", "01_周易", "02_卷二", 5, "海上生明月"},
            {"01_經部", "02_尚書", "01_卷一", 1, "春風又綠江南岸"},
            {"01_經部", "02_尚書", "01_卷一", 2, "不亦樂乎"},
        };
        for (int p = 1; p <= 250; ++p)
            v.push_back({"02_史部", "01_史記", "01_卷一", p, ShijiText(p)});
        v.push_back({"02_史部", "01_史記", "02_卷二", 1, "雁字回時"});
        v.push_back({"02_史部", "01_史記", "02_卷二", 2, "雁南飛"});
        return v;
    }();
    return vecPages;
}

// The stored page of document nDoc, as the builder was given it.
inline QByteArray StoredPage(std::size_t nDoc)
{
    const PageText& page = Pages().at(nDoc);
    return QByteArray::fromStdString(nadr::test::CorpusFixture::MakePage(page.nPage, page.strSearched));
}

// The data set, built once for the whole program.
inline const std::string& DataFolder()
{
    static nadr::test::CorpusFixture corpus;
    static const std::string strFolder = [] {
        for (const PageText& page : Pages())
            corpus.AddPage(page.category, page.book, page.volume, page.nPage, page.strSearched);
        const std::string strError = corpus.Build();
        if (!strError.empty())
            qFatal("cannot build the test data set: %s", strError.c_str());
        return corpus.data();
    }();
    return strFolder;
}

inline QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main frame as start-up builds it over a data folder, shown at a fixed
// size and active, with no splash and no companion program.
struct PanelFrame {
    CBookDoc doc;
    std::unique_ptr<CMainFrame> pFrame;

    explicit PanelFrame(const QString& strData = QString::fromStdString(DataFolder()), QSize size = QSize(1200, 800))
    {
        RecordedMessages().clear();
        CSplashWnd::EnableSplash(false);
        CMainFrame::SetCompanionProgram(QStringLiteral("/nonexistent/end"));
        CBookApp::Instance()->SetDataFolder(strData);
        doc.OnNewDocument();
        pFrame = std::make_unique<CMainFrame>(&doc);
        if (!pFrame->LoadFrame())
            return;
        nadr::test::ShowActive(*pFrame, size);
    }
    ~PanelFrame()
    {
        pFrame.reset();
        CMainFrame::SetCompanionProgram(QString());
        CBookApp::Instance()->SetDataFolder(QString());
    }
    CMainFrame& Frame() { return *pFrame; }
    CLeftForm& Panel() { return *pFrame->m_pLeftForm; }
    CBookView& View() { return *pFrame->m_pBookView; }

    // Chooses the search range (or browses a volume) as a click in the tree would.
    void SelectItem(int nSlot)
    {
        Panel().m_wndTree->setCurrentItem(Panel().m_vecTreeItems.at(std::size_t(nSlot)));
        QApplication::processEvents();
    }
    // Types the query and clicks "検索" on the search tab.
    void Search(const QString& strQuery, int nMatchMode = 0)
    {
        Panel().m_wndTab->setCurrentIndex(1);
        (nMatchMode == 0 ? Panel().m_radAnd : Panel().m_radOr)->setChecked(true);
        Panel().m_wndKeyword->setText(strQuery);
        Panel().m_btnSearch->click();
        QApplication::processEvents();
    }
    // The doc numbers the list shows, top to bottom.
    std::vector<quintptr> ListedDocs()
    {
        std::vector<quintptr> v;
        for (int i = 0; i < Panel().m_lstResults->GetItemCount(); ++i)
            v.push_back(Panel().m_lstResults->GetItemData(i));
        return v;
    }
    // Opens list row nRow as a click would.
    void OpenRow(int nRow)
    {
        Panel().m_lstResults->clearSelection();
        Panel().m_lstResults->setCurrentItem(Panel().m_lstResults->topLevelItem(nRow));
        QApplication::processEvents();
    }
    bool Enabled(int nId)
    {
        Frame().UpdateCommandUI();
        return Frame().FindAction(nId)->isEnabled() && Frame().IsCommandEnabled(nId);
    }
};

inline QString FileUrl(const QString& strPath, const QString& strFragment = QString())
{
    QUrl url = QUrl::fromLocalFile(strPath);
    if (!strFragment.isEmpty())
        url.setFragment(strFragment);
    return url.toString();
}

} // namespace paneltest
