#pragma once
// The search-and-browse panel, left pane of the main frame. Tab "目録"
// shows the contents tree; tab "検索" the keyword field, the options, the
// search range, the summary and the result list with its pager. The panel
// owns the index, the contents, the result rows and the three page files
// through which pages reach the page view, and lays its controls out
// itself, in pixels, from its size.
//
// The rules behind browsing, list paging and hit stepping live in plain
// classes (CBrowseState, CResultPager, CHitState, CSearchQuery); this class
// joins them to the widgets.

#include "data/contents.h"
#include "data/index.h"
#include "data/resultrows.h"
#include "panel/browsestate.h"
#include "panel/hitstate.h"
#include "panel/resultpager.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CBookView;
class CHtmlCtrl;
class CSortListCtrl;
class CToolTipResourceButton;
class CXEdit;
class CXSliderCtrl;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CLeftForm : public QWidget {
    Q_OBJECT
public:
    // Control ids (also the controls' object names).
    enum : int {
        IDC_HIDDEN_EDIT = 1001,
        IDC_KEYWORD_LABEL = 1004,
        IDC_RESULT_LIST = 1007,
        IDC_CONTENTS = 1009,
        IDC_TAB = 1010,
        IDC_SEARCH = 1011,
        IDC_AND = 1019,
        IDC_OR = 1020,
        IDC_MODE_GROUP = 1022,
        IDC_SUMMARY = 1030,
        IDC_RANGE_GROUP = 1033,
        IDC_RANGE = 1035,
        IDC_KEYWORD = 1041,
        IDC_WHOLE_TEXT = 1042,
        IDC_MAIN_TEXT = 1043,
        IDC_ANNOTATIONS = 1044,
        IDC_SCOPE_GROUP = 1045,
        IDC_PREV_RESULT_PAGE = 1055,
        IDC_NEXT_RESULT_PAGE = 1057,
        IDC_RESULT_PAGE = 1058,
        IDC_RESULT_PAGE_TOTAL = 1059,
        IDC_VARIANTS = 1061,
        IDC_LINE = 1062,
    };
    // The tree's pictures.
    static constexpr int kTreeImageSize = 20;

    // Opens the whole-text index of the data folder (a failure shows
    // "データを開けませんでした。" and leaves the index closed) and makes the
    // root of the contents tree.
    explicit CLeftForm(QWidget* pParent = nullptr);
    // Closes the index and deletes the three page files.
    ~CLeftForm() override;

    // The frame's part: the page view, the toolbar's slider and page box.
    void AttachFrame(CBookView* pView, CXSliderCtrl* pSlider, CXEdit* pPageEdit);
    // First update: keyword field, tabs, captions, list columns, contents,
    // the pager's pictures. Called once by the frame after AttachFrame.
    void OnInitialUpdate();

    // The data folder: --data, else the executable's folder.
    static QString DataFolder();

    // Places every control for the current tab and size.
    void LayoutControls();

    // Contents tree.
    void ReadContents();
    void OnContentsSelChanged();
    // Writes page nPage of the record in nSlot (its first page when
    // nUseFirstPage is 1) to the browse page file and shows it. Nothing is
    // shown when no document carries that page.
    void ShowDocumentPage(int nSlot, int nUseFirstPage, int nPage);

    // Result list.
    void FillResultPage();
    void UpdatePagingControls();
    void LayoutPagingBar();
    void CommitPageEdit();
    void OnPrevResultPage();
    void OnNextResultPage();
    void OpenResultRow();

    // The search command (button 1011, Enter).
    void OnSearch();
    // Scope radio 1042, 1043 or 1044 clicked: reopens the index.
    void OnScopeChanged(int nButtonId);
    // Starts with `strQuery` in the keyword field on the search tab,
    // searches with the options as they are and opens the first row.
    void SearchAtStart(const QString& strQuery);

    // Navigation used by the frame's commands and the slider. Each leaves
    // the slider and the page box in step.
    bool CanPrevPage() const { return m_browse.CanPrevPage(m_Contents.m_NodeItem); }
    bool CanNextPage() const { return m_browse.CanNextPage(m_Contents.m_NodeItem); }
    bool CanPrevVolume() const { return m_browse.CanPrevVolume(m_Contents.m_NodeItem); }
    bool CanNextVolume() const { return m_browse.CanNextVolume(m_Contents.m_NodeItem); }
    bool CanPrevHit() const { return m_hits.CanPrevHit(); }
    bool CanNextHit() const { return m_hits.CanNextHit(); }
    void StepPage(int nDelta);
    // False when there is no volume in that direction (nothing changes).
    bool StepVolume(int nDelta);
    void StepHit(int nDelta);
    // The slider was released at nPos: shows that page of the volume.
    void OnSliderEnd(int nPos);
    // "%d/%d": the document count and the page browsed.
    QString PageCounterText() const;

    // Data exchange of the radio groups and the check box: true reads the
    // controls into the members, false writes the members to the controls.
    void UpdateData(bool bSaveAndValidate);

    // Options (Part of the member table; radio group 1019, 1042, box 1061).
    int m_nMatchMode = 0;
    int m_nScopeButton = 0;
    bool m_bVariants = true;
    int m_nScope = 0;
    // Query of the last search, keywords separated by U+3000 once searched.
    std::u16string m_strKeywords;
    std::vector<std::uint32_t> m_arrDocs;
    std::vector<std::uint32_t> m_arrHits;
    std::vector<nadr::SearchNodeTag> m_vecResults;
    CResultPager m_pager;  // m_nResultPages, m_nCurResultPage
    CHitState m_hits;      // m_nHitCount, m_nCurHit, m_strShownResult, m_bUseResultPage1
    QString m_strBrowsePage;
    QString m_strResultPage1;
    QString m_strResultPage2;
    std::uint16_t m_nRangeItem = 1;
    QString m_strRange;
    CBrowseState m_browse;  // m_nCurItem, m_nCurPage
    nadr::CIndex m_Index;
    nadr::ContentsTable m_Contents;  // m_NodeItem, m_nNodeCount(), m_pRootNode

    // Controls.
    QTabWidget* m_wndTab = nullptr;
    QLabel* m_stcKeyword = nullptr;
    CHtmlCtrl* m_wndKeyword = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QPlainTextEdit* m_edtHidden = nullptr;
    QFrame* m_wndLine = nullptr;
    QCheckBox* m_chkVariants = nullptr;
    QGroupBox* m_grpMode = nullptr;
    QRadioButton* m_radAnd = nullptr;
    QRadioButton* m_radOr = nullptr;
    QGroupBox* m_grpScope = nullptr;
    QRadioButton* m_radScope[3] = {nullptr, nullptr, nullptr};
    QGroupBox* m_grpRange = nullptr;
    QLabel* m_stcRange = nullptr;
    QLabel* m_stcSummary = nullptr;
    CSortListCtrl* m_lstResults = nullptr;
    CToolTipResourceButton* m_btnPrev = nullptr;
    CToolTipResourceButton* m_btnNext = nullptr;
    QLineEdit* m_edtPage = nullptr;
    QLabel* m_stcPageTotal = nullptr;
    QTreeWidget* m_wndTree = nullptr;
    // Tree items by record slot (null for slot 0).
    std::vector<QTreeWidgetItem*> m_vecTreeItems;

signals:
    // Something that the frame's command states depend on changed.
    void commandStateChanged();

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void CreateControls();
    void OpenIndex(int nType);
    std::span<const nadr::ContentsRecord> Records() const { return m_Contents.m_NodeItem; }
    void ShowBrowsedPage();
    void SetSliderToVolume(int nSlot);
    void WritePageCounter();
    QString RangePath(QTreeWidgetItem* pItem) const;
    void ClearResults();

    CBookView* m_pBookView = nullptr;
    CXSliderCtrl* m_pSlider = nullptr;
    CXEdit* m_pPageEdit = nullptr;
    bool m_bInitialized = false;
    bool m_bInLayout = false;
};
