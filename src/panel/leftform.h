#pragma once
// The search-and-browse panel, left pane of the main frame. Tab "目録"
// shows the contents tree; tab "検索" the keyword field, the options, the
// search range, the summary and the result list with its pager. The panel
// shows a reader session (session/readersession.h), which owns the index,
// the contents, the result rows and the browsing and hit states; the panel
// owns the controls and the three page files through which pages reach the
// page view, and lays its controls out itself, in pixels, from its size.
//
// The panel does not know the frame: what the toolbar shows (the slider and
// the page box) leaves as signals, and the frame calls the step commands.

#include "session/readersession.h"
#include "session/searchhistory.h"

#include <QFutureWatcher>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBookView;
class CCharFinderDlg;
class CConcordanceTab;
class CSearchHistoryMenu;
class CSimilarTab;
class CTreeHitCounts;
class CWrittenFormsBox;
class CHtmlCtrl;
class CSortListCtrl;
class CToolTipResourceButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QComboBox;
class QLabel;
class QLineEdit;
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
        IDC_UNIT = 1063,
    };
    // The tree's pictures.
    static constexpr int kTreeImageSize = 20;

    // Opens the whole-text index of the data set in strDataFolder (a
    // failure shows "データを開けませんでした。" and leaves the index closed).
    explicit CLeftForm(const QString& strDataFolder, QWidget* pParent = nullptr);
    // Closes the index and deletes the three page files.
    ~CLeftForm() override;

    // The page view that pages are shown in; null shows nothing.
    void AttachView(CBookView* pView) { m_pBookView = pView; }
    // First update: keyword field, tabs, captions, list columns, contents,
    // the pager's pictures. Called once by the frame after AttachView.
    void OnInitialUpdate();

    // Places every control for the current tab and size.
    void LayoutControls();

    // Contents tree. Choosing an item (the reader's click or key) makes it
    // the search range; a volume also shows its first page.
    void ReadContents();
    void OnContentsSelChanged();

    // Result list.
    void FillResultPage();
    void UpdatePagingControls();
    // Places the result list and, while there are list pages, the paging
    // bar below it; LayoutControls places them the same way.
    void LayoutPagingBar();
    void CommitPageEdit();
    void OnPrevResultPage();
    void OnNextResultPage();
    // Opens the selected row; its page becomes the page read.
    void OpenResultRow();
    // A header click: the whole result is sorted by that column.
    void OnResultColumnClick(int nCol);
    // The toolbar's page box: goes to the typed page of the volume read;
    // false (the box shows the page read again) for any other text.
    bool GoToTypedPage(const QString& strTyped);
    // Chooses "全書", the whole work, as the search range.
    void SelectWholeWork();

    // Back and forward through the pages shown (leftformnav.cpp).
    bool CanGoBack() const { return m_session.CanGoBack(); }
    bool CanGoForward() const { return m_session.CanGoForward(); }
    void GoBack();
    void GoForward();
    // Go to: shows the page a typed citation names; false, with nothing
    // changed, when it names none (the caller shows the message).
    bool GoToCitation(const QString& strTyped);
    // Shows the page of a bookmark; false when the data set has it no more.
    bool GoToPath(const std::vector<std::u16string>& path, int nPage);
    // The citation of the page read, in the form of the settings
    // (Settings/CitationForm: 1 puts the category first); empty while no
    // page is read.
    QString CitationOfPageRead() const;
    // The selected rows of the result list as tab-separated text lines.
    QString SelectedRowsText() const;

    // The search command (the 検索 button, Enter outside the list).
    void OnSearch();
    // A concordance line clicked: opens its page with that hit marked and
    // scrolled to.
    void OpenConcordanceLine(std::uint32_t nDoc, std::size_t nKeyword, std::uint32_t nPosition);
    // The 類似 tab brought forward with `strPassage` (the page's selection)
    // searched as a similar passage.
    void SearchSimilar(const QString& strPassage);
    // A place of the 類似 list opened: its page with the place marked.
    void OpenSimilarPlace(const nadr::SimilarPassage& place);
    // Whether the forms of a search are still being counted (until the box
    // has them).
    bool IsCountingWrittenForms() const { return m_bCountingForms; }
    // A form in the forms box ticked or unticked: the last search again
    // with the forms ticked.
    void OnFormToggled(std::size_t nKeyword, const QString& strForm, bool bTicked);
    // A search from the keyword field's history: restores its options and
    // range and runs it.
    void RunHistoryEntry(const CSearchHistory::Entry& entry);
    // A scope radio (IDC_WHOLE_TEXT, IDC_MAIN_TEXT, IDC_ANNOTATIONS)
    // clicked: reopens the index.
    void OnScopeChanged(int nButtonId);
    // The character finder: on the radical typed before the keyword field's
    // cursor (黽 opens radical 205), else where it was left (radical 1 the
    // first time); a character chosen in it goes into the field at the
    // cursor (leftformchars.cpp).
    void OpenCharFinder();
    CCharFinderDlg* CharFinder() const { return m_pCharFinder; }
    // Starts with `strQuery` in the keyword field on the search tab,
    // searches with the options as they are and opens the first row.
    void SearchAtStart(const QString& strQuery);

    // Navigation used by the frame's commands and the slider. Each leaves
    // the slider and the page box in step (through the signals below).
    bool CanPrevPage() const { return m_session.CanPrevPage(); }
    bool CanNextPage() const { return m_session.CanNextPage(); }
    bool CanPrevVolume() const { return m_session.CanPrevVolume(); }
    bool CanNextVolume() const { return m_session.CanNextVolume(); }
    bool CanPrevHit() const { return m_session.CanPrevHit(); }
    bool CanNextHit() const { return m_session.CanNextHit(); }
    void StepPage(int nDelta);
    // False when there is no volume in that direction (nothing changes).
    bool StepVolume(int nDelta);
    void StepHit(int nDelta);
    // F3 and Alt+F3: the next or previous hit, carried to the next or
    // previous row of the result past the page's last or first hit; at the
    // result's ends statusMessage says so.
    bool CanStepHitAcross() const { return m_session.CanStepHitAcross(); }
    void StepHitAcross(int nDelta);
    // A hit of the find-all list chosen: it becomes the current hit, shown.
    void ShowHitAnchor(int nAnchor);
    // Every hit of the page on screen, for the find-all list.
    std::vector<CReaderSession::PageHit> HitsOfPageShown() const { return m_session.HitsOfPageShown(); }
    int CurrentHit() const { return m_session.Hits().m_nCurHit; }
    // "3/7 · 12/5 840": where the reader is among the hits (the status bar).
    QString ReadingPositionText() const { return QString::fromStdString(m_session.ReadingPositionText()); }
    // The slider was released at nPos: shows that page of the volume
    // browsed; nothing while no volume is browsed.
    void OnSliderEnd(int nPos);
    // "%d/%d": the document count and the page browsed.
    QString PageCounterText() const;

    // The controls show the options of the last search (and/or, variants)
    // and the scope of the session; the session holds them, a search reads
    // the controls.
    void ShowOptions();
    // The page files: browsing writes the first, result rows the other two
    // in turn.
    QString m_strBrowsePage;
    QString m_strResultPage1;
    QString m_strResultPage2;
    // The name of the whole work as a range (the session holds the range;
    // the range label shows its path).
    static constexpr const char* kWholeWorkName = "全書";
    // The index, the contents, the rows, the paging, the hits and the
    // browsing.
    CReaderSession m_session;

    // Controls.
    QTabWidget* m_wndTab = nullptr;
    QLabel* m_stcKeyword = nullptr;
    CHtmlCtrl* m_wndKeyword = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QFrame* m_wndLine = nullptr;
    QCheckBox* m_chkVariants = nullptr;
    QGroupBox* m_grpMode = nullptr;
    QRadioButton* m_radAnd = nullptr;
    QRadioButton* m_radOr = nullptr;
    // Where "and" must meet: 頁, 巻 or 書 (items in nadr::MatchUnit's order).
    QComboBox* m_cmbUnit = nullptr;
    QGroupBox* m_grpScope = nullptr;
    QRadioButton* m_radScope[3] = {nullptr, nullptr, nullptr};
    QGroupBox* m_grpRange = nullptr;
    QLabel* m_stcRange = nullptr;
    QLabel* m_stcSummary = nullptr;
    // The written forms of the last search, under the summary (variants on,
    // a keyword found in more than one form).
    CWrittenFormsBox* m_pForms = nullptr;
    CSortListCtrl* m_lstResults = nullptr;
    CToolTipResourceButton* m_btnPrev = nullptr;
    CToolTipResourceButton* m_btnNext = nullptr;
    QLineEdit* m_edtPage = nullptr;
    QLabel* m_stcPageTotal = nullptr;
    QTreeWidget* m_wndTree = nullptr;
    // Tree items by record slot (null for slot 0).
    std::vector<QTreeWidgetItem*> m_vecTreeItems;
    // The scholar's tools around the search: the 用例 tab (third tab), the
    // counts in the tree, the keyword history.
    CConcordanceTab* m_pConcordance = nullptr;
    CSimilarTab* m_pSimilar = nullptr;
    CTreeHitCounts* m_pTreeCounts = nullptr;
    CSearchHistoryMenu* m_pHistory = nullptr;
    // "全書", first of the tree's top items; null without contents.
    QTreeWidgetItem* m_pWholeWorkItem = nullptr;

signals:
    // Something that the frame's command states depend on changed.
    void commandStateChanged();
    // A volume is browsed: the slider runs over its pages.
    void sliderRangeChanged(int nMin, int nMax);
    // The page browsed moved to nPos by a command (not by the slider).
    void sliderPosChanged(int nPos);
    // The text of the toolbar's page box changed ("%d/%d").
    void pageCounterChanged(const QString& strText);
    // Another page is on screen, or another of its hits is current.
    void hitShownChanged();
    // A word for the status bar (the result's end reached).
    void statusMessage(const QString& strText);

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void CreateControls();
    // Shows "データを開けませんでした。"; the index stays closed.
    void ReportIndexFailure();
    QWidget* MessageParent();
    void WritePageCounter();
    QString RangePath(QTreeWidgetItem* pItem) const;
    // The range label and the history's name of a range slot.
    QString RangeName(int nSlot) const;
    void ShowRange();
    void LayoutSearchTab(int W, int H);
    void LayoutResultArea(int W, int H);
    void ShowPager(bool bShow);
    void FitResultColumns(int nListWidth);
    void ShowSearchResult(const std::string& strSummary);
    void CreateSearchTools();
    // Shows what a search command did: the rows, the summary, the message
    // of a refusal, the counts in the tree and the page read re-marked.
    void ApplySearch(const CReaderSession::SearchOutcome& outcome, bool bRemember);
    void AfterSearch(CSearchQuery::Check check, bool bRemember);
    // Counts the forms of the last search on a worker thread; the box shows
    // them when they come back. One job at a time: a search made while one
    // runs is counted when it ends.
    void CountWrittenForms();
    void OnWrittenFormsCounted();
    void ShowResultListMenu(const QPoint& pos);
    // The one place where a page command's result reaches the screen: the
    // page written to its file (a marked page to the result file not on
    // screen, so that the view loads it even at the same anchor; a stored
    // page to the browse file) and shown at its anchor, the hits to step,
    // the slider, the page box and the tree's volume (the range stays).
    // False, with nothing changed on screen, when there is no page or its
    // file cannot be written.
    bool ApplyPage(const CReaderSession::PageView& page);
    // Selects the tree item of the volume read without making it the range.
    void FollowInTree(int nSlot);
    // Selects row nRow of the result (on the list page shown) without
    // opening it again.
    void SelectResultRow(std::size_t nRow);
    // Shows the fragment of a hit of the page on screen.
    void ShowHitFragment(const std::string& strFragment);

    CBookView* m_pBookView = nullptr;
    QString m_strDataFolder;
    bool m_bInitialized = false;
    bool m_bInLayout = false;
    // The result list's press landed on the row already selected.
    bool m_bPressOnSelected = false;
    // The tree's selection is being moved by a command, not chosen.
    bool m_bFollowingInTree = false;
    QFutureWatcher<CWrittenFormsJob::Result> m_formsWatcher;
    bool m_bCountingForms = false;
    bool m_bFormsStale = false;
    CCharFinderDlg* m_pCharFinder = nullptr;
};
