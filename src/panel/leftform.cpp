/*
 * Runs the reader's side panel: contents tree, search options, paged result list, and tabs for
 * concordance, statistics and similar passages. The state lives in m_session: handlers pass the
 * user's choice to it and show what comes back, with ApplySearch for an outcome of a search and
 * ApplyPage for a page to open. The constructor opens the index and creates the controls;
 * OnInitialUpdate has to follow to fill the tree, add the tabs and install the event filter.
 * Written forms are counted on a worker thread, and the result returns through m_formsWatcher.
 */
#include "panel/leftform.h"

#include "panel/bookview.h"
#include "panel/concordancetab.h"
#include "panel/similartab.h"
#include "panel/statstab.h"
#include "panel/exportmenu.h"
#include "panel/htmlctrl.h"
#include "panel/readersettings.h"
#include "panel/searchhistorymenu.h"
#include "panel/treehitcounts.h"
#include "panel/writtenformsbox.h"
#include "platform/appmessage.h"
#include "platform/platform.h"
#include "session/searchquery.h"
#include "widgets/resource.h"
#include "widgets/sortlistctrl.h"
#include "widgets/tooltipresourcebutton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <array>

namespace {

// Under this role a tree item keeps its index in the contents table; the item for the whole work
// keeps kWholeWork instead.
constexpr int kSlotRole = Qt::UserRole;

// Scope radios and the scope each searches and marks in.
struct ScopeButton {
    int nId;
    const char* pszCaption;
    int nScope;
};
// The order counts: entry i becomes m_radScope[i], and ShowOptions uses the session's scope number
// as the index. The scopes therefore have to be numbered 0, 1 and 2 in this order for the right
// button to be checked.
constexpr std::array<ScopeButton, 3> kScopeButtons = {{
    {CLeftForm::IDC_WHOLE_TEXT, "全文", CReaderSession::kWholeText},
    {CLeftForm::IDC_MAIN_TEXT, "正文", CReaderSession::kMainText},
    {CLeftForm::IDC_ANNOTATIONS, "注釈", CReaderSession::kAnnotations},
}};

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString FromUtf16(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// The control id becomes the object name, which is how CHtmlCtrl::CreateInPlaceOf finds its
// placeholder.
template <typename T> T* MakeControl(QWidget* pParent, int nId)
{
    auto* pControl = new T(pParent);
    pControl->setObjectName(QString::number(nId));
    return pControl;
}

} // namespace

CLeftForm::CLeftForm(const QString& strDataFolder, QWidget* pParent) : QWidget(pParent), m_strDataFolder(strDataFolder)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xec, 0xe9, 0xd8));
    setPalette(pal);

    // The page files live in this process's private folder: nobody else can
    // put a file or a link there under their names.
    const QString strFolder = platform::PrivateTempFolder();
    // Without a private folder the three paths stay empty, and the destructor skips empty ones
    // when it removes the files.
    if (!strFolder.isEmpty()) {
        m_strBrowsePage = strFolder + QStringLiteral("/windows.html");
        m_strResultPage1 = strFolder + QStringLiteral("/windows1.html");
        m_strResultPage2 = strFolder + QStringLiteral("/windows2.html");
    }

    // The scope, variant setting and and/or the reader chose to start with.
    const CReaderSettings settings = CReaderSettings::Load();
    // The start options go to the session before the controls exist, because CreateControls ends
    // by showing the session's options. An index that fails to open is reported, and the panel is
    // built all the same.
    m_session.SetStartOptions(settings.nStartMatchMode, settings.bStartVariants);
    if (!m_session.Open(QFile::encodeName(m_strDataFolder).toStdString(), settings.nStartScope))
        ReportIndexFailure();
    else if (!m_session.Index().VariantStatus().ok())
        NADR_TRACE("searching without variant characters: %s", m_session.Index().VariantStatus().message().c_str());

    CreateControls();
}

// Detaches from the watcher first, so that a job ending now cannot call OnWrittenFormsCounted on a
// panel being taken down.
CLeftForm::~CLeftForm()
{
    // A forms job holds its own copies and index; it may end after the panel.
    m_formsWatcher.disconnect(this);
    m_session.CloseIndex();
    for (const QString& strPath : {m_strBrowsePage, m_strResultPage1, m_strResultPage2})
        if (!strPath.isEmpty())
            QFile::remove(strPath);
    // The node tree goes with the session.
}

QWidget* CLeftForm::MessageParent()
{
    // Null when the panel is itself the top-level window: a message box gets a parent only when
    // the panel sits inside another window.
    return window() == this ? nullptr : window();
}

void CLeftForm::ReportIndexFailure()
{
    NADR_TRACE("index: %s", m_session.OpenError().message().c_str());
    // A library names the member that did not open: the reader can check
    // or rebuild that one.
    QString strMessage = FromUtf8(nadr::kOpenFailedMessage);
    if (m_session.IsLibrary() && !m_session.OpenError().ok())
        strMessage += QStringLiteral("\n") + FromUtf8(m_session.OpenError().message());
    AppMessageBox(MessageParent(), strMessage);
}

// Makes the controls and connects them, without placing them: LayoutControls does that later. The
// tab pages and the tree's items come in OnInitialUpdate.
void CLeftForm::CreateControls()
{
    // Created back to front: the tab control behind everything, each group
    // box behind the buttons it frames.
    m_wndTab = MakeControl<QTabWidget>(this, IDC_TAB);
    m_wndTab->setFocusPolicy(Qt::TabFocus);

    m_stcKeyword = MakeControl<QLabel>(this, IDC_KEYWORD_LABEL);
    // The keyword field takes the place of this placeholder at the first update.
    MakeControl<QWidget>(this, IDC_KEYWORD)->hide();
    // Has no parent until OnInitialUpdate lets CreateInPlaceOf put it into the panel, so until
    // then it is not found among the panel's children.
    m_wndKeyword = new CHtmlCtrl;
    m_btnSearch = MakeControl<QPushButton>(this, IDC_SEARCH);
    m_btnSearch->setAutoDefault(false);
    m_wndLine = MakeControl<QFrame>(this, IDC_LINE);
    m_wndLine->setFrameShape(QFrame::HLine);
    m_wndLine->setFrameShadow(QFrame::Sunken);
    m_chkVariants = MakeControl<QCheckBox>(this, IDC_VARIANTS);
    m_chkVariants->setText(QStringLiteral("簡繁・中日等の異体字の関連"));

    m_grpMode = MakeControl<QGroupBox>(this, IDC_MODE_GROUP);
    m_grpMode->setTitle(QStringLiteral("検索方法："));
    m_radAnd = MakeControl<QRadioButton>(this, IDC_AND);
    m_radAnd->setText(QStringLiteral("and"));
    m_radOr = MakeControl<QRadioButton>(this, IDC_OR);
    m_radOr->setText(QStringLiteral("or"));
    // Radio buttons with the same parent exclude one another unless grouped. Both sets are
    // children of the panel, so without separate groups choosing a scope would uncheck the and/or
    // choice.
    auto* pModeGroup = new QButtonGroup(this);
    pModeGroup->addButton(m_radAnd, 0);
    pModeGroup->addButton(m_radOr, 1);
    m_cmbUnit = MakeControl<QComboBox>(this, IDC_UNIT);
    for (std::string_view caption : CSearchQuery::kUnitCaptions)
        m_cmbUnit->addItem(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    m_cmbUnit->setToolTip(QStringLiteral("and の時、すべてのキーワードがそろう範囲"));
    // The unit is a choice of "and"; "or" has none.
    connect(m_radAnd, &QRadioButton::toggled, m_cmbUnit, &QComboBox::setEnabled);

    m_grpScope = MakeControl<QGroupBox>(this, IDC_SCOPE_GROUP);
    m_grpScope->setTitle(QStringLiteral("検索対象："));
    auto* pScopeGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < kScopeButtons.size(); ++i) {
        m_radScope[i] = MakeControl<QRadioButton>(this, kScopeButtons[i].nId);
        m_radScope[i]->setText(QString::fromUtf8(kScopeButtons[i].pszCaption));
        pScopeGroup->addButton(m_radScope[i], int(i));
        // Clicked also when it was checked already: the index is reopened all the same.
        connect(m_radScope[i], &QAbstractButton::clicked, this,
                [this, nId = kScopeButtons[i].nId] { OnScopeChanged(nId); });
    }

    m_grpRange = MakeControl<QGroupBox>(this, IDC_RANGE_GROUP);
    m_grpRange->setTitle(QStringLiteral("検索範囲："));
    m_stcRange = MakeControl<QLabel>(this, IDC_RANGE);
    QPalette palRed = m_stcRange->palette();
    palRed.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_stcRange->setPalette(palRed);
    m_stcSummary = MakeControl<QLabel>(this, IDC_SUMMARY);
    m_pForms = new CWrittenFormsBox(this);
    m_pForms->setObjectName(QStringLiteral("writtenForms"));
    m_pForms->hide();

    m_lstResults = MakeControl<CSortListCtrl>(this, IDC_RESULT_LIST);
    m_lstResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl pick several rows, for copying; the row opened is the
    // one clicked (the current item).
    m_lstResults->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_btnPrev = MakeControl<CToolTipResourceButton>(this, IDC_PREV_RESULT_PAGE);
    m_btnPrev->setText(QStringLiteral("<"));
    m_btnNext = MakeControl<CToolTipResourceButton>(this, IDC_NEXT_RESULT_PAGE);
    m_btnNext->setText(QStringLiteral(">"));
    m_edtPage = MakeControl<QLineEdit>(this, IDC_RESULT_PAGE);
    m_edtPage->setAlignment(Qt::AlignCenter);
    // Keeps out everything but digits and allows an empty box. Whether the number is a valid list
    // page is left to CommitListPage.
    m_edtPage->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edtPage));
    m_stcPageTotal = MakeControl<QLabel>(this, IDC_RESULT_PAGE_TOTAL);
    m_stcPageTotal->setAttribute(Qt::WA_TranslucentBackground);
    for (QWidget* pPager : {static_cast<QWidget*>(m_btnPrev), static_cast<QWidget*>(m_btnNext),
                            static_cast<QWidget*>(m_edtPage), static_cast<QWidget*>(m_stcPageTotal)})
        pPager->hide();

    m_wndTree = MakeControl<QTreeWidget>(this, IDC_CONTENTS);
    m_wndTree->setHeaderHidden(true);
    m_wndTree->setColumnCount(1);
    m_wndTree->setRootIsDecorated(true); // categories expand with an arrow, like books
    m_wndTree->setExpandsOnDoubleClick(true);
    m_wndTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_wndTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_wndTree->header()->setStretchLastSection(false);
    m_wndTree->setIconSize(QSize(kTreeImageSize, kTreeImageSize));

    connect(m_wndTab, &QTabWidget::currentChanged, this, [this] { LayoutControls(); });
    connect(m_btnSearch, &QPushButton::clicked, this, &CLeftForm::OnSearch);
    connect(m_wndTree, &QTreeWidget::itemSelectionChanged, this, &CLeftForm::OnContentsSelChanged);
    connect(m_lstResults, &QTreeWidget::itemSelectionChanged, this, &CLeftForm::OpenResultRow);
    // A click on the row already selected opens it again (the reader may
    // have browsed away from it); a click that selects opens it once. The
    // press is looked at before the list selects (see eventFilter).
    connect(m_lstResults, &QTreeWidget::itemClicked, this, [this] {
        if (m_bPressOnSelected)
            OpenResultRow();
        m_bPressOnSelected = false;
    });
    // The list holds one page of the results, so sorting its own rows would order just that page.
    // The click on a column goes to OnResultColumnClick, which has the session sort.
    m_lstResults->SetSortsOwnRows(false);
    connect(m_lstResults, &CSortListCtrl::columnClicked, this, &CLeftForm::OnResultColumnClick);
    connect(m_btnPrev, &QPushButton::clicked, this, &CLeftForm::OnPrevResultPage);
    connect(m_btnNext, &QPushButton::clicked, this, &CLeftForm::OnNextResultPage);
    connect(m_pForms, &CWrittenFormsBox::formToggled, this,
            [this](quint64 nKeyword, const QString& strForm, bool bTicked) {
                OnFormToggled(std::size_t(nKeyword), strForm, bTicked);
            });
    connect(&m_formsWatcher, &QFutureWatcher<CWrittenFormsJob::Result>::finished, this,
            &CLeftForm::OnWrittenFormsCounted);

    // setChecked does not emit clicked, so showing the scope here does not go through
    // OnScopeChanged and reopen the index.
    ShowOptions();
}

void CLeftForm::OnInitialUpdate()
{
    // A second call must do nothing, or the tabs would be inserted twice and the contents read
    // again.
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    ShowOptions();

    // Done before the event filters are installed below: the field is a child of the panel only
    // from here on, and findChildren would miss it otherwise.
    if (m_wndKeyword->CreateInPlaceOf(IDC_KEYWORD, this))
        m_wndKeyword->LoadKeywordPage();

    // Both pages go in at index 0, so the one inserted last stands first: 目録 is tab 0 and 検索 tab
    // 1. LayoutControls, LayoutPagingBar and SearchAtStart rely on these numbers.
    m_wndTab->insertTab(0, new QWidget, QStringLiteral("検索"));
    m_wndTab->insertTab(0, new QWidget, QStringLiteral("目録"));
    for (int i = 0; i < m_wndTab->count(); ++i)
        m_wndTab->setTabToolTip(i, m_wndTab->tabText(i));

    m_stcSummary->setText(QStringLiteral("検索集計："));

    // The widths add up to 245 and are repeated in FitResultColumns as the base of its
    // proportions; change both together.
    m_lstResults->InsertColumn(0, QStringLiteral("類別"), 45);
    m_lstResults->InsertColumn(1, QStringLiteral("書名"), 80);
    m_lstResults->InsertColumn(2, QStringLiteral("巻"), 60);
    m_lstResults->InsertColumn(3, QStringLiteral("頁"), 60);
    for (int i = 0; i < 4; ++i)
        m_lstResults->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);

    ReadContents();
    // The range label tells which range a search covers: the whole work
    // (the tree's first item) until another item is chosen.
    ShowRange();
    m_wndTab->setCurrentIndex(0);

    m_btnPrev->LoadStateBitmap(IDB_PREV_PAGE);
    m_btnPrev->SetToolTipText(QStringLiteral("Previous Page"));
    m_btnNext->LoadStateBitmap(IDB_NEXT_PAGE);
    m_btnNext->SetToolTipText(QStringLiteral("Next Page"));

    // Enter anywhere in the panel follows the panel's rule (see eventFilter).
    installEventFilter(this);
    for (QWidget* pChild : findChildren<QWidget*>())
        pChild->installEventFilter(this);
    // After the filter: Enter in the 用例 list opens a line, it does not search.
    CreateSearchTools();
    LayoutControls();
}

// Copies the session's options into the controls. OnSearch reads and/or, unit and variants back
// from the controls, so the two have to agree after anything that changes the session.
void CLeftForm::ShowOptions()
{
    (m_session.MatchMode() == 1 ? m_radOr : m_radAnd)->setChecked(true);
    m_cmbUnit->setCurrentIndex(static_cast<int>(m_session.Unit()));
    // If "or" is the setting from the start, m_radAnd has never been checked and emits no toggled
    // signal, so the unit box has to be disabled here directly.
    m_cmbUnit->setEnabled(m_session.MatchMode() == 0);
    // The scope is used as an array index, so a value outside 0 to 2 is brought to the nearest
    // end: 5 would check the last button.
    m_radScope[std::clamp(m_session.Scope(), 0, 2)]->setChecked(true);
    m_chkVariants->setChecked(m_session.Variants());
}

// ---- layout ----

bool CLeftForm::event(QEvent* pEvent)
{
    // The frame posts a layout request when the splitter bar is released.
    if (pEvent->type() == QEvent::LayoutRequest)
        LayoutControls();
    return QWidget::event(pEvent);
}

void CLeftForm::paintEvent(QPaintEvent* pEvent)
{
    LayoutControls();
    QWidget::paintEvent(pEvent);
}

void CLeftForm::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayoutControls();
}

void CLeftForm::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    LayoutControls();
}

// Places and shows the controls for the current tab. The pages of the first two tabs are empty
// widgets; the tree and the search controls are children of the panel lying over them, so a change
// of tab has to show and hide them by hand.
void CLeftForm::LayoutControls()
{
    // A call that arrives while a layout is running is dropped, since moving and showing controls
    // can cause events that lead back here. The second test covers events before CreateControls
    // has made the tab control.
    if (m_bInLayout || !m_wndTab)
        return;
    m_bInLayout = true;
    const int W = width();
    const int H = height();
    m_wndTab->setGeometry(0, 0, W - 1, H - 1);

    QWidget* const vecSearch[] = {m_radAnd,     m_radOr,      m_radScope[0], m_radScope[1], m_radScope[2], m_grpScope,
                                  m_stcRange,   m_stcSummary, m_grpRange,    m_wndKeyword,  m_grpMode,     m_btnSearch,
                                  m_lstResults, m_stcKeyword, m_wndLine,     m_chkVariants, m_cmbUnit};
    if (m_wndTab->currentIndex() == 1) {
        m_wndTree->hide();
        for (QWidget* pControl : vecSearch)
            pControl->show();
        m_stcKeyword->setText(QStringLiteral("キーワードを入力して下さい。"));
        m_stcKeyword->setGeometry(5, 28, W - 10, 15);
        // The field keeps its own height of 27 pixels (the keyword page's).
        m_wndKeyword->setGeometry(5, 45, W - 60, CHtmlCtrl::kFieldHeight);
        m_btnSearch->setText(QStringLiteral("検索"));
        m_btnSearch->setGeometry(W - 50, 45, 45, 25);
        m_wndLine->setGeometry(4, 75, W - 8, 1);
        m_chkVariants->setGeometry(5, 80, W - 15, 15);
        m_grpMode->setGeometry(5, 100, W - 10, 40);
        m_radAnd->setGeometry(10, 115, 50, 20);
        m_cmbUnit->setGeometry(60, 114, std::max(60, W - 140), 22);
        m_radOr->setGeometry(W - 70, 115, 50, 20);
        m_grpScope->setGeometry(5, 145, W - 10, 40);
        // A third of the frame each, so that a narrow panel keeps all
        // three inside it.
        const int nScopeWidth = (W - 20) / 3;
        // At W = 200 a third is 60 and each button gets 58, leaving a gap of 2; at W = 260 a third
        // is 80 and the width stops at 60.
        for (int i = 0; i < 3; ++i)
            m_radScope[i]->setGeometry(10 + i * nScopeWidth, 160, std::min(60, nScopeWidth - 2), 20);
        m_grpRange->setGeometry(5, 190, W - 10, 40);
        m_stcRange->setGeometry(10, 205, W - 30, 20);
        m_stcSummary->setGeometry(5, 235, W - 15, 15);
        LayoutResultArea(W, H);
    } else {
        for (QWidget* pControl : vecSearch)
            pControl->hide();
        m_pForms->hide();
        ShowPager(false);
        // The tree belongs to tab 0. Tabs from 2 on have pages of their own, which the tree would
        // cover if it stayed visible.
        m_wndTree->setVisible(m_wndTab->currentIndex() == 0);
        m_wndTree->setGeometry(5, 26, W - 10, H - 30);
    }
    m_bInLayout = false;
}

void CLeftForm::FitResultColumns(int nListWidth)
{
    // The columns keep their proportions (45 : 80 : 60 : 60) and widen
    // with the panel, never narrower than at the start.
    static constexpr int kWidths[] = {45, 80, 60, 60};
    // Room for the vertical scroll bar is taken off even while it is hidden, so that its
    // appearance does not push the last column out of view.
    const int nAvail = nListWidth - 4 - m_lstResults->verticalScrollBar()->sizeHint().width();
    if (m_lstResults->columnCount() != 4 || nAvail <= 245)
        return;
    // With 490 pixels available the columns become 90, 160, 120 and 120. The division drops
    // fractions, so a few pixels may stay free at the right.
    for (int i = 0; i < 4; ++i)
        m_lstResults->setColumnWidth(i, kWidths[i] * nAvail / 245);
}

void CLeftForm::ShowPager(bool bShow)
{
    for (QWidget* pControl : {static_cast<QWidget*>(m_btnPrev), static_cast<QWidget*>(m_btnNext),
                              static_cast<QWidget*>(m_edtPage), static_cast<QWidget*>(m_stcPageTotal)})
        pControl->setVisible(bShow);
}

void CLeftForm::LayoutResultArea(int W, int H)
{
    // The paging bar takes the bottom while there are list pages: "<" at the
    // left edge, ">" at the right, the page box and its label between.
    int E = 0;
    const CResultPager& pager = m_session.Pager();
    if (pager.m_nResultPages > 0) {
        const int bw = m_btnPrev->width();
        const int bh = m_btnPrev->height();
        // E is the height taken from the list. Buttons 24 high give E = 26, a bar starting at H -
        // 29 and a list ending at H - 30; without list pages E stays 0 and the list reaches
        // further down.
        E = bh + 2;
        const int Y = H - E - 3;
        ShowPager(true);
        m_btnPrev->setGeometry(5, Y, bw, 32);
        m_btnPrev->SetToolTipText(m_btnPrev->ToolText(), true);
        // Only disabled here; UpdatePagingControls enables.
        const CResultPager::Controls controls = pager.PagingControls();
        if (!controls.bPrevEnabled)
            m_btnPrev->setEnabled(false);
        m_btnNext->setGeometry(W - bw - 5, Y, bw, 32);
        m_btnNext->SetToolTipText(m_btnNext->ToolText(), true);
        if (!controls.bNextEnabled)
            m_btnNext->setEnabled(false);
        // The label is as wide as its number needs, whatever its size.
        const int nLabel = std::max(30, m_stcPageTotal->fontMetrics().horizontalAdvance(m_stcPageTotal->text()) + 6);
        // Measured with the label's text and not the box's own, so that the box keeps its width
        // while a number is typed.
        const int nBox = std::max(35, m_edtPage->fontMetrics().horizontalAdvance(m_stcPageTotal->text()) + 12);
        // The last term is 0 at the smallest sizes, 35 and 30, and otherwise moves the pair left
        // by half of what it has grown. With W = 239 that gives X = 87; a box of 45 and a label of
        // 50 move it to 72.
        const int X = (W - 139) / 2 + 37 - (nBox - 35 + nLabel - 30) / 2;
        m_edtPage->setGeometry(X, Y + 6, nBox, 20);
        m_stcPageTotal->setGeometry(X + nBox + 2, Y + 8, nLabel, 24);
    } else {
        ShowPager(false);
    }
    // The forms box takes the room under the summary while it has forms.
    int nTop = 250;
    // Forms 40 pixels high move the top of the list from 250 to 293. Any change in the forms
    // therefore needs a new layout of this area.
    if (m_pForms->HasForms()) {
        const int nFormsHeight = m_pForms->HeightForWidth(W - 15);
        m_pForms->setGeometry(5, nTop, W - 15, nFormsHeight);
        m_pForms->show();
        nTop += nFormsHeight + 3;
    } else {
        m_pForms->hide();
    }
    m_lstResults->setGeometry(5, nTop, W - 10, H - nTop - 4 - E);
    FitResultColumns(W - 10);
}

// ---- the Enter key ----

bool CLeftForm::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The page box losing the focus commits it.
    if (pWatched == m_edtPage && pEvent->type() == QEvent::FocusOut)
        CommitPageEdit();
    // The tree and the list would keep Ctrl+C for copying their own rows;
    // the frame's keys come first (copy acts on the shown page).
    if (pWatched == m_lstResults->viewport() && pEvent->type() == QEvent::MouseButtonPress) {
        // Mouse presses go to the viewport and not to the list itself, so this is the widget to
        // watch. A press on empty space gives no item and clears the flag.
        const QTreeWidgetItem* pItem = m_lstResults->itemAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint());
        m_bPressOnSelected = pItem && pItem->isSelected();
    }
    // In the result list Ctrl+C copies the selected rows.
    if (pWatched == m_lstResults &&
        (pEvent->type() == QEvent::ShortcutOverride || pEvent->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(pEvent)->matches(QKeySequence::Copy)) {
        // Accepting the ShortcutOverride makes Qt deliver Ctrl+C as a key press to the list
        // instead of triggering a shortcut of the window. The copy is made on that second event.
        pEvent->accept();
        if (pEvent->type() == QEvent::KeyPress)
            QApplication::clipboard()->setText(SelectedRowsText());
        return true;
    }
    // The override is kept from the tree and the list without being accepted, so a window shortcut
    // with the same keys goes ahead. The Ctrl+C case for the list has to be tested before this, or
    // it would never be reached.
    if (pEvent->type() == QEvent::ShortcutOverride && (pWatched == m_wndTree || pWatched == m_lstResults))
        return true;
    // A key that a control leaves unused is passed on to its parent, and the panel carries this
    // filter too. Acting just for the focus widget keeps one Enter from searching twice.
    if (pEvent->type() == QEvent::KeyPress && pWatched == QApplication::focusWidget()) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter) {
            // The page box comes first, then the result list; from any other filtered control
            // Enter starts a search.
            if (m_session.Pager().EnterCommitsPageBox(pWatched == m_edtPage))
                CommitPageEdit();
            else if (pWatched == m_lstResults)
                OpenResultRow(); // the row chosen, as a double click would
            else
                OnSearch();
        }
    }
    return QWidget::eventFilter(pWatched, pEvent); // the key goes on to the control
}

// ---- contents ----

void CLeftForm::ReadContents()
{
    // Tree pictures: a closed book normally, an open one when selected.
    QIcon icon;
    icon.addPixmap(QPixmap(BitmapPath(IDB_BOOK_CLOSED)), QIcon::Normal);
    icon.addPixmap(QPixmap(BitmapPath(IDB_BOOK_OPEN)), QIcon::Selected);

    nadr::Status error;
    if (!m_session.ReadContents(&error)) {
        NADR_TRACE("nadr.dir: %s", error.message().c_str());
        // One empty slot stands for a tree without items. RangeName checks both the size and the
        // pointer, so it answers an empty name for a slot that has no item.
        m_vecTreeItems.assign(1, nullptr);
        QString strMessage = QStringLiteral("you delete data file!");
        if (m_session.IsLibrary())
            strMessage += QStringLiteral("\n") + FromUtf8(error.message());
        AppMessageBox(MessageParent(), strMessage);
        return;
    }
    const nadr::ContentsTable& contents = m_session.Contents();
    for (const std::string& strProblem : contents.problems)
        NADR_TRACE("nadr.dir: %s", strProblem.c_str());
    // Pages that no category covers cannot be browsed or found in a range:
    // the reader says so and stays up.
    if (const std::string strUncovered = m_session.UncoveredContentsMessage(); !strUncovered.empty())
        AppMessageBox(MessageParent(), QString::fromStdString(strUncovered));

    // The trace of the records is for developers: written only with the
    // debug trace on, into the private folder (never over a user's file).
    QFile trace;
    if (lcNadr().isDebugEnabled() && !platform::PrivateTempFolder().isEmpty()) {
        trace.setFileName(platform::PrivateTempFolder() + QStringLiteral("/nadr.txt"));
        if (!trace.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            NADR_TRACE("nadr.txt cannot be written");
    }

    // Painting and the tree's signals are off while it is filled, so OnContentsSelChanged cannot
    // run on a half-built tree.
    m_wndTree->setUpdatesEnabled(false);
    const QSignalBlocker blocker(m_wndTree);
    // Holds the latest item of each level, and a record goes below the latest one of the level
    // above. With levels 1, 2, 3, 2 the fourth item gets the same parent as the second.
    std::array<QTreeWidgetItem*, 21> vecLevelItems{};
    m_vecTreeItems.assign(contents.m_NodeItem.size(), nullptr);
    // Records start at slot 1. Slot 0 stays null in m_vecTreeItems, so that a slot number indexes
    // the table and the items alike.
    for (std::size_t s = 1; s < contents.m_NodeItem.size(); ++s) {
        const nadr::ContentsRecord& r = contents.m_NodeItem[s];
        if (trace.isOpen()) {
            const QByteArray line = QByteArray(r.level == 2   ? "\t"
                                               : r.level == 3 ? "\t\t"
                                                              : "") +
                                    QStringLiteral("name=%1\tdocID=%2\tdocNo=%3\tcurFileName=%4\n")
                                        .arg(FromUtf16(r.name))
                                        .arg(r.docID)
                                        .arg(r.docNo)
                                        .arg(r.curFileName)
                                        .toUtf8();
            trace.write(line);
        }
        // The table holds only records the tree can take: levels 1 .. 19,
        // each below a record of the level above.
        const int nLevel = std::clamp<int>(r.level, 1, int(vecLevelItems.size()) - 1);
        QTreeWidgetItem* pParentItem = nLevel > 1 ? vecLevelItems[std::size_t(nLevel - 1)] : nullptr;
        auto* pItem = pParentItem ? new QTreeWidgetItem(pParentItem) : new QTreeWidgetItem(m_wndTree);
        pItem->setText(0, FromUtf16(r.name));
        pItem->setIcon(0, icon);
        pItem->setData(0, kSlotRole, int(s));
        vecLevelItems[std::size_t(nLevel)] = pItem;
        m_vecTreeItems[s] = pItem;
    }
    // The whole work stands above the categories as a range of its own.
    if (!contents.m_NodeItem.empty()) {
        // Inserted at the top after the loop and not entered in m_vecTreeItems, which is why
        // RangeName treats kWholeWork as a case of its own.
        m_pWholeWorkItem = new QTreeWidgetItem;
        m_pWholeWorkItem->setText(0, QString::fromUtf8(kWholeWorkName));
        m_pWholeWorkItem->setIcon(0, icon);
        m_pWholeWorkItem->setData(0, kSlotRole, CSearchQuery::kWholeWork);
        m_wndTree->insertTopLevelItem(0, m_pWholeWorkItem);
    }
    m_wndTree->collapseAll();
    m_wndTree->setUpdatesEnabled(true);
}

void CLeftForm::SelectWholeWork()
{
    if (m_pWholeWorkItem)
        m_wndTree->setCurrentItem(m_pWholeWorkItem); // chooses the range through OnContentsSelChanged
}

// Walks from the item to the root and puts each parent's name in front: item 丙 below 乙 below 甲
// gives 甲\乙\丙.
QString CLeftForm::RangePath(QTreeWidgetItem* pItem) const
{
    QString strPath = pItem->text(0);
    for (QTreeWidgetItem* pParent = pItem->parent(); pParent; pParent = pParent->parent())
        strPath = pParent->text(0) + QLatin1Char('\\') + strPath;
    return strPath;
}

// kWholeWork is answered before the slot is used as an index. A slot without an item gives an
// empty string, which leaves the range label blank.
QString CLeftForm::RangeName(int nSlot) const
{
    if (nSlot == CSearchQuery::kWholeWork)
        return QString::fromUtf8(kWholeWorkName);
    if (nSlot > 0 && std::size_t(nSlot) < m_vecTreeItems.size() && m_vecTreeItems[std::size_t(nSlot)])
        return RangePath(m_vecTreeItems[std::size_t(nSlot)]);
    return QString();
}

void CLeftForm::ShowRange()
{
    m_stcRange->setText(RangeName(m_session.Range()));
}

void CLeftForm::OnContentsSelChanged()
{
    // While this flag is set, a selection in the tree does not change the search range or open a
    // page.
    if (m_bFollowingInTree)
        return;
    const QList<QTreeWidgetItem*> vecSelected = m_wndTree->selectedItems();
    if (vecSelected.isEmpty())
        return;
    QTreeWidgetItem* pItem = vecSelected.constFirst();
    const int s = pItem->data(0, kSlotRole).toInt();
    const CReaderSession::SearchOutcome outcome = m_session.ChooseRange(s);
    ShowRange();
    // The narrowed rows are shown before the item's own page. ApplySearch applies a page too, and
    // in the other order it would replace the volume just chosen.
    if (outcome.bRowsChanged)
        ApplySearch(outcome, true);
    // An item with children just sets the range. One without, the whole-work item included, is
    // also passed to SelectVolume.
    if (pItem->childCount() == 0)
        ApplyPage(m_session.SelectVolume(s));
    emit commandStateChanged();
}

QString CLeftForm::PageCounterText() const
{
    return QString::fromStdString(m_session.PageCounterText());
}

void CLeftForm::WritePageCounter()
{
    emit pageCounterChanged(PageCounterText());
}

// ---- navigation ----

void CLeftForm::StepPage(int nDelta)
{
    ApplyPage(m_session.StepPage(nDelta));
}

bool CLeftForm::StepVolume(int nDelta)
{
    const CReaderSession::PageView page = m_session.StepVolume(nDelta);
    // Slot 0 means there is no volume to step to: the page on show stays, and the caller learns it
    // from the result.
    if (page.nSlot == 0)
        return false;
    ApplyPage(page);
    return true;
}

void CLeftForm::StepHit(int nDelta)
{
    ShowHitFragment(m_session.StepHit(nDelta));
}

// Moves within the page file already shown, by its fragment, without making the page again. When
// there is no book view or no shown result, just the two signals go out.
void CLeftForm::ShowHitFragment(const std::string& strFragment)
{
    const std::string& strShown = m_session.Hits().m_strShownResult;
    if (m_pBookView && !strShown.empty())
        m_pBookView->Navigate(QString::fromStdString(strShown), QString::fromStdString(strFragment));
    emit hitShownChanged();
    emit commandStateChanged();
}

void CLeftForm::ShowHitAnchor(int nAnchor)
{
    const std::string strFragment = m_session.GoToHit(nAnchor);
    // An empty fragment means there is no such hit to go to; the view stays where it is and no
    // signal is sent.
    if (!strFragment.empty())
        ShowHitFragment(strFragment);
}

void CLeftForm::StepHitAcross(int nDelta)
{
    using Kind = CReaderSession::HitStep::Kind;
    const CReaderSession::HitStep step = m_session.StepHitAcross(nDelta);
    switch (step.kind) {
    case Kind::kOnPage:
        ShowHitFragment(step.strFragment);
        break;
    case Kind::kOtherPage:
        // The list page has to be filled before SelectResultRow runs, because that looks for the
        // row among the items on show.
        if (step.bListPageChanged)
            FillResultPage();
        ApplyPage(step.page);
        SelectResultRow(step.nRow);
        break;
    case Kind::kResultEnd:
        emit statusMessage(QStringLiteral("検索結果の最後の箇所です。"));
        break;
    case Kind::kResultStart:
        emit statusMessage(QStringLiteral("検索結果の最初の箇所です。"));
        break;
    case Kind::kNone:
        break;
    }
}

void CLeftForm::SelectResultRow(std::size_t nRow)
{
    // nRow counts over all results, while the list holds one page: if the page starts at row 100,
    // row 103 is item 3. A row before or after the page on show is left alone.
    const std::size_t nFirst = m_session.Pager().CurrentRows().nFirst;
    if (nRow < nFirst)
        return;
    QTreeWidgetItem* pItem = m_lstResults->topLevelItem(int(nRow - nFirst));
    if (!pItem)
        return;
    // The row's page is on screen already: selecting must not open it at
    // its first hit again.
    const QSignalBlocker blocker(m_lstResults);
    m_lstResults->setCurrentItem(pItem);
    m_lstResults->scrollToItem(pItem);
    m_lstResults->viewport()->update();
}

void CLeftForm::OnSliderEnd(int nPos)
{
    ApplyPage(m_session.GoToPage(nPos));
}

// ---- result list ----

void CLeftForm::FillResultPage()
{
    if (!m_session.Pager().HasCurrentPage())
        return;
    m_lstResults->setUpdatesEnabled(false);
    m_lstResults->DeleteAllItems();
    UpdatePagingControls();
    int i = 0;
    for (const nadr::SearchNodeTag& row : m_session.CurrentRows()) {
        m_lstResults->InsertItem(i, FromUtf16(row.category));
        m_lstResults->SetItemText(i, 1, FromUtf16(row.bookName));
        m_lstResults->SetItemText(i, 2, FromUtf16(row.volume));
        m_lstResults->SetItemText(i, 3, QString::number(row.page));
        // The row carries its document number, so OpenResultRow opens the right page whatever the
        // sort order and list page are.
        m_lstResults->SetItemData(i, row.doc);
        ++i;
    }
    m_lstResults->setUpdatesEnabled(true);
}

void CLeftForm::OnResultColumnClick(int nCol)
{
    // When the session did not sort by this column, the header arrow and the rows stay as they
    // were.
    if (!m_session.SortResults(nCol))
        return;
    m_lstResults->header()->setSortIndicatorShown(true);
    m_lstResults->header()->setSortIndicator(nCol, m_session.Order().m_bDescending ? Qt::DescendingOrder
                                                                                   : Qt::AscendingOrder);
    // The refill can change the selection, and without the blocker that would call OpenResultRow
    // and replace the page being read.
    const QSignalBlocker blocker(m_lstResults);
    FillResultPage();
}

bool CLeftForm::GoToTypedPage(const QString& strTyped)
{
    if (!ApplyPage(m_session.GoToTypedPage(strTyped.toStdU16String()))) {
        WritePageCounter(); // the box shows the page read again
        return false;
    }
    return true;
}

void CLeftForm::UpdatePagingControls()
{
    const CResultPager::Controls controls = m_session.Pager().PagingControls();
    m_btnPrev->setEnabled(controls.bPrevEnabled);
    m_btnNext->setEnabled(controls.bNextEnabled);
    m_edtPage->setEnabled(true);
    m_edtPage->setText(QString::fromStdString(controls.strEdit));
    m_edtPage->setReadOnly(controls.bEditReadOnly);
    // With the text selected, the next digit typed replaces the number instead of being added to
    // it.
    m_edtPage->selectAll();
    m_stcPageTotal->setText(QString::fromStdString(controls.strLabel));
}

void CLeftForm::LayoutPagingBar()
{
    // The contents tab shows neither; switching back lays the tab out.
    if (m_wndTab->currentIndex() == 1)
        LayoutResultArea(width(), height());
}

// Runs on Enter and again when the box loses the focus, so the same number can arrive twice; an
// unchanged one leaves the list alone. An entry that is turned down is replaced by the number of
// the current list page.
void CLeftForm::CommitPageEdit()
{
    switch (m_session.CommitListPage(m_edtPage->text().toStdU16String())) {
    case CResultPager::CommitResult::Restore:
        m_edtPage->setText(QString::number(m_session.Pager().m_nCurResultPage));
        m_edtPage->selectAll();
        break;
    case CResultPager::CommitResult::Changed:
        FillResultPage();
        break;
    case CResultPager::CommitResult::Unchanged:
        break;
    }
}

void CLeftForm::OnPrevResultPage()
{
    if (m_session.StepListPage(-1))
        FillResultPage();
}

void CLeftForm::OnNextResultPage()
{
    if (m_session.StepListPage(1))
        FillResultPage();
}

void CLeftForm::OpenResultRow()
{
    QTreeWidgetItem* pItem = m_lstResults->currentItem();
    // The current item can be unselected, for instance after a Ctrl click that takes it out of the
    // selection. Such a row is not opened.
    if (!pItem || !pItem->isSelected())
        return;
    const int nRow = m_lstResults->indexOfTopLevelItem(pItem);
    const auto nDoc = static_cast<std::uint32_t>(m_lstResults->GetItemData(nRow));
    ApplyPage(m_session.OpenRow(nDoc));
}

// ---- search ----

void CLeftForm::ShowSearchResult(const std::string& strSummary)
{
    // Cleared here because a search without rows does not reach FillResultPage, and the old rows
    // would stay on show.
    m_lstResults->DeleteAllItems();
    m_stcSummary->setText(QString::fromStdString(strSummary));
    // The layout needs the new number of list pages: it decides whether the paging bar is visible
    // and how much height the list keeps.
    LayoutPagingBar();
    if (m_session.Pager().m_nResultPages > 0)
        FillResultPage();
}

void CLeftForm::OnSearch()
{
    NADR_TRACE("Start search\n");
    const QString strTyped = m_wndKeyword->HasDocument() ? m_wndKeyword->InputValue() : QString();
    NADR_TRACE("the keyWords is :%s\n", qPrintable(strTyped));
    // The options are read from the controls at this moment. The scope is not among them, because
    // OnScopeChanged has handed it to the session already. An empty unit box would give index -1,
    // which becomes 0.
    ApplySearch(m_session.Search(strTyped.toStdU16String(), m_radOr->isChecked() ? 1 : 0, m_chkVariants->isChecked(),
                                 static_cast<nadr::MatchUnit>(std::max(0, m_cmbUnit->currentIndex()))),
                true);
}

// Shows the outcome of a search, a range change or a history entry. Whether the rows changed and
// whether the query was accepted are tested separately, so an outcome can replace the list and
// carry a message as well.
void CLeftForm::ApplySearch(const CReaderSession::SearchOutcome& outcome, bool bRemember)
{
    if (outcome.bRowsChanged) {
        // A search lists the rows in page order: the header shows no order.
        if (m_session.Order().m_nColumn < 0)
            m_lstResults->header()->setSortIndicatorShown(false);
        // The forms box takes its room before the list is filled.
        AfterSearch(outcome.check, bRemember);
        ShowSearchResult(outcome.strSummary);
        ApplyPage(outcome.page);
        // Also when no page is on screen: the hits of the last search are gone.
        emit hitShownChanged();
    }
    // An empty query ends with its message and sends no commandStateChanged. Other rejected
    // queries show theirs and go on to the signal.
    if (outcome.check == CSearchQuery::Check::Empty) {
        AppMessageBox(MessageParent(), FromUtf8(outcome.strMessage));
        return;
    }
    if (outcome.check != CSearchQuery::Check::Ok)
        AppMessageBox(MessageParent(), FromUtf8(outcome.strMessage));
    emit commandStateChanged();
}

void CLeftForm::SearchAtStart(const QString& strQuery)
{
    // The range is set first, because the search runs in the session's current range. The tree and
    // tab 1 are filled by OnInitialUpdate, so that has to have run before.
    SelectWholeWork();
    m_wndTab->setCurrentIndex(1);
    m_wndKeyword->setText(strQuery);
    OnSearch();
    // The list's signals are not blocked here, so making the first row current also selects it and
    // opens its page through OpenResultRow.
    if (m_lstResults->GetItemCount() > 0)
        m_lstResults->setCurrentItem(m_lstResults->topLevelItem(0));
}

void CLeftForm::OnScopeChanged(int nButtonId)
{
    for (const ScopeButton& button : kScopeButtons) {
        if (button.nId != nButtonId)
            continue;
        // A scope that cannot be opened is reported, and the signal goes out all the same. No
        // search is started from here; the new scope is used by the next one.
        if (!m_session.ChangeScope(button.nScope))
            ReportIndexFailure();
        emit commandStateChanged();
        return;
    }
}

// ---- concordance, counts in the tree, history, export ----

void CLeftForm::CreateSearchTools()
{
    m_pConcordance = new CConcordanceTab(m_session);
    const int nTab = m_wndTab->addTab(m_pConcordance, QStringLiteral("用例"));
    m_wndTab->setTabToolTip(nTab, m_wndTab->tabText(nTab));
    connect(m_pConcordance, &CConcordanceTab::lineActivated, this,
            [this](std::uint32_t nDoc, quint64 nKeyword, std::uint32_t nPosition) {
                OpenConcordanceLine(nDoc, std::size_t(nKeyword), nPosition);
            });
    auto* pStats = new CStatsTab(m_session);
    const int nStatsTab = m_wndTab->addTab(pStats, QStringLiteral("統計"));
    m_wndTab->setTabToolTip(nStatsTab, QStringLiteral("統計"));
    // The signal carries the same three values as a concordance line, so both tabs open a hit
    // through OpenConcordanceLine.
    connect(pStats, &CStatsTab::hitActivated, this,
            [this](std::uint32_t nDoc, quint64 nKeyword, std::uint32_t nPosition) {
                OpenConcordanceLine(nDoc, std::size_t(nKeyword), nPosition);
            });

    // Similar passages: searched with the scope, variants and range on show.
    m_pSimilar = new CSimilarTab([this] {
        // The job is put together each time the tab asks for one, so it takes the settings of that
        // moment. Variants come from the check box, which may differ from the session's setting
        // until the next search.
        CSimilarJob job;
        job.strDataFolder = QFile::encodeName(m_strDataFolder).toStdString();
        job.nScope = m_session.Scope();
        job.bVariants = m_chkVariants->isChecked();
        job.nRangeItem = m_session.Range();
        return job;
    });
    m_wndTab->addTab(m_pSimilar, QStringLiteral("類似"));
    connect(m_pSimilar, &CSimilarTab::placeActivated, this,
            [this](const SimilarRow& row) { OpenSimilarPlace(row.passage); });

    m_pTreeCounts = new CTreeHitCounts(*m_wndTree, m_session, this);
    // A counted item clicked is chosen as the range like any other: the
    // session narrows the rows to it (OnContentsSelChanged).

    m_pHistory = new CSearchHistoryMenu(
        *m_wndKeyword, [this](int nSlot) { return RangeName(nSlot); }, this);
    m_pHistory->Load();
    connect(m_pHistory, &CSearchHistoryMenu::entryChosen, this, &CLeftForm::RunHistoryEntry);

    m_lstResults->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lstResults, &QWidget::customContextMenuRequested, this, &CLeftForm::ShowResultListMenu);

    connect(m_wndKeyword, &CHtmlCtrl::charFinderRequested, this, &CLeftForm::OpenCharFinder);
}

// Brings the panel in line with a new search. The forms box is cleared and the count started
// before the layout, because the layout gives the box room only if it has or expects forms.
void CLeftForm::AfterSearch(CSearchQuery::Check check, bool bRemember)
{
    ShowOptions();
    m_pForms->Clear();
    CountWrittenForms();
    // The flag can also be true for an older job still running, with the new count waiting behind
    // it; forms are expected then as well.
    if (m_bCountingForms)
        m_pForms->ExpectForms();
    LayoutPagingBar();
    // Just searches that were accepted enter the history; a rejected one also clears the counts in
    // the tree.
    if (check == CSearchQuery::Check::Ok && bRemember)
        m_pHistory->Add(m_session.HistoryEntry());
    if (check == CSearchQuery::Check::Ok)
        m_pTreeCounts->Show();
    else
        m_pTreeCounts->Clear();
    m_pConcordance->Invalidate();
}

// Keeps to one job at a time. The stale flag is set first: with a job running it stays set and the
// count starts when that job ends, otherwise it is cleared and a job starts now. Three searches
// during one job lead to one further count, made from the session as the last search left it.
void CLeftForm::CountWrittenForms()
{
    m_bFormsStale = true;
    if (m_formsWatcher.isRunning())
        return; // OnWrittenFormsCounted starts the next
    m_bFormsStale = false;
    CWrittenFormsJob job = m_session.MakeWrittenFormsJob();
    // A job without documents is not started, and the cleared flag tells AfterSearch to expect no
    // forms.
    m_bCountingForms = !job.vecDocs.empty();
    if (!m_bCountingForms)
        return;
    // The job is moved into the lambda, so the worker owns its data and a later search cannot
    // change it under way.
    m_formsWatcher.setFuture(QtConcurrent::run([job = std::move(job)] { return job.Run(); }));
}

void CLeftForm::OnWrittenFormsCounted()
{
    m_bCountingForms = false;
    // A result of an earlier search is dropped by the session.
    if (m_session.TakeWrittenForms(m_formsWatcher.future().takeResult())) {
        // The forms box now has a new height and the list begins below it, so the area has to be
        // laid out again.
        m_pForms->SetForms(m_session.WrittenForms());
        LayoutPagingBar();
    }
    if (m_bFormsStale)
        CountWrittenForms();
}

// Does by hand a part of what ApplySearch does. Going through AfterSearch would clear the very
// boxes being ticked, start a new count and add a history entry for each tick.
void CLeftForm::OnFormToggled(std::size_t nKeyword, const QString& strForm, bool bTicked)
{
    const CReaderSession::SearchOutcome outcome = m_session.SetFormTicked(nKeyword, strForm.toStdU16String(), bTicked);
    if (!outcome.bRowsChanged)
        return;
    ShowSearchResult(outcome.strSummary);
    // A tick changes which rows count, so the numbers in the tree and the concordance lines are
    // out of date along with the list.
    m_pTreeCounts->Show();
    m_pConcordance->Invalidate();
    ApplyPage(outcome.page);
    emit commandStateChanged();
}

void CLeftForm::ShowResultListMenu(const QPoint& pos)
{
    // exec returns when the menu has closed, so the menu can live on the stack; the chosen export
    // runs before that.
    QMenu menu(this);
    // Every row of the search, not only the list page on show.
    exportmenu::AddActions(&menu, MessageParent(), QStringLiteral("検索結果"), [this](CTableExport::Format format) {
        return CTableExport::ResultRows(format, m_session.Rows());
    });
    menu.exec(m_lstResults->viewport()->mapToGlobal(pos));
}

void CLeftForm::OpenConcordanceLine(std::uint32_t nDoc, std::size_t nKeyword, std::uint32_t nPosition)
{
    ApplyPage(m_session.OpenRowAtHit(nDoc, nKeyword, nPosition));
}

void CLeftForm::SearchSimilar(const QString& strPassage)
{
    m_wndTab->setCurrentWidget(m_pSimilar);
    m_pSimilar->SearchPassage(strPassage);
}

void CLeftForm::OpenSimilarPlace(const nadr::SimilarPassage& place)
{
    ApplyPage(m_session.OpenSimilarPlace(place));
}

void CLeftForm::RunHistoryEntry(const CSearchHistory::Entry& entry)
{
    m_wndKeyword->setText(QString::fromStdU16String(entry.strKeywords));
    const CReaderSession::SearchOutcome outcome = m_session.RunHistoryEntry(entry);
    // Running an entry can leave the index closed. That is reported before the outcome is shown.
    if (!m_session.Index().IsOpen())
        ReportIndexFailure();
    // Done here even though AfterSearch shows the options too: that runs only when the rows
    // changed, and the controls would otherwise keep the settings from before the entry.
    ShowOptions();
    ShowRange();
    ApplySearch(outcome, true);
}
