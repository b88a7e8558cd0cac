/*
 * Takes a pasted passage, searches for similar places on a worker thread and shows them in a
 * table, with the selected one set against the passage character by character. Search checks the
 * passage, gets a job from m_fnContext and hands it to a thread pool; OnFinished takes the result
 * back on the panel's thread and ShowRows fills the table, whose selection drives the aligned
 * view. The two threads share only a stop flag and a progress count, both atomic and made anew for
 * each search. One search runs at a time: a request made meanwhile stops the running one and is
 * started from OnFinished.
 */
#include "panel/similartab.h"

#include "text/codeconverter.h"
#include "panel/htmlctrl.h"
#include "stats/passagetext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The order must match the header labels and the array of cells in ShowRows; kColumns is the
// number of columns.
enum Column { kScore, kCategory, kBook, kVolume, kPage, kDifferences, kColumns };

QString Char(std::uint32_t nCodePoint)
{
    // Converted from UTF-32, because a character outside the basic plane needs two QChars.
    const char32_t c = nCodePoint;
    return QString::fromUcs4(&c, 1);
}

// How each kind of step is shown: background, text colour, and what stands
// in the line that has no character.
struct StepLook {
    const char* pBackground;
    const char* pColour;
};
// The same colours are written out again in the legend of AlignedHtml, so change both together.
StepLook LookOf(nadr::AlignOp op)
{
    switch (op) {
    case nadr::AlignOp::kSame:
        return {"#ffffff", "#333333"};
    case nadr::AlignOp::kVariant:
        return {"#dde8ff", "#1a3f99"};
    case nadr::AlignOp::kSubstituted:
        return {"#ffd9d9", "#b00000"};
    case nadr::AlignOp::kAdded:
        return {"#d9f5d9", "#116611"};
    case nadr::AlignOp::kDropped:
        return {"#eeeeee", "#777777"};
    }
    return {"#ffffff", "#333333"};
}

} // namespace

CSimilarTab::CSimilarTab(std::function<CSimilarJob()> fnContext, QWidget* pParent)
    : QWidget(pParent), m_fnContext(std::move(fnContext))
{
    QFont font;
    font.setFamilies(CHtmlCtrl::FontFamilies());
    font.setPixelSize(CHtmlCtrl::kFontPixels);

    m_pPassage = new QPlainTextEdit(this);
    m_pPassage->setFont(font);
    m_pPassage->setPlaceholderText(QStringLiteral("探す文を貼り付けて下さい（6〜1000字、句読点は数えません）"));
    m_pPassage->setFixedHeight(QFontMetrics(font).height() * 4 + 12);
    m_pSearch = new QPushButton(QStringLiteral("類似検索"), this);
    m_pStop = new QPushButton(QStringLiteral("中止"), this);
    m_pStop->setEnabled(false);
    m_pProgress = new QProgressBar(this);
    // The job reports its progress in thousandths, so a quarter done is 250.
    m_pProgress->setRange(0, 1000);
    m_pProgress->setTextVisible(false);
    m_pProgress->setMaximumHeight(10);
    m_pProgress->hide();
    m_pStatus = new QLabel(this);
    m_pStatus->setWordWrap(true);

    m_pList = new QTableWidget(0, kColumns, this);
    m_pList->setHorizontalHeaderLabels({QStringLiteral("得点"), QStringLiteral("部"), QStringLiteral("書名"),
                                        QStringLiteral("巻"), QStringLiteral("頁"), QStringLiteral("相違")});
    m_pList->verticalHeader()->hide();
    m_pList->setShowGrid(false);
    m_pList->setWordWrap(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The aligned view has room for one place, so only one row can be selected.
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setFont(font);
    m_pList->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    QHeaderView* pHeader = m_pList->horizontalHeader();
    pHeader->resizeSection(kScore, 48);
    pHeader->resizeSection(kCategory, 60);
    pHeader->resizeSection(kBook, 90);
    pHeader->resizeSection(kVolume, 60);
    pHeader->resizeSection(kPage, 40);
    pHeader->setStretchLastSection(true);

    m_pAligned = new QTextBrowser(this);
    m_pAligned->setFont(font);
    m_pAligned->setOpenLinks(false);

    auto* pSplitter = new QSplitter(Qt::Vertical, this);
    pSplitter->addWidget(m_pList);
    pSplitter->addWidget(m_pAligned);
    pSplitter->setStretchFactor(0, 1);
    pSplitter->setStretchFactor(1, 1);

    auto* pButtons = new QHBoxLayout;
    pButtons->setContentsMargins(0, 0, 0, 0);
    pButtons->addWidget(m_pSearch);
    pButtons->addWidget(m_pStop);
    pButtons->addWidget(m_pProgress, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pPassage);
    pLayout->addLayout(pButtons);
    pLayout->addWidget(m_pStatus);
    pLayout->addWidget(pSplitter, 1);

    connect(m_pSearch, &QPushButton::clicked, this, &CSimilarTab::Search);
    // This only asks the job to stop; the button and the bar stay as they are until the job ends
    // and OnFinished runs.
    connect(m_pStop, &QPushButton::clicked, this, [this] {
        if (m_pCancel)
            m_pCancel->store(true);
    });
    connect(m_pList, &QTableWidget::itemSelectionChanged, this, &CSimilarTab::OnCurrentRowChanged);
    connect(m_pList, &QTableWidget::cellActivated, this, [this](int nRow, int) { OnActivated(nRow); });
    connect(m_pList, &QTableWidget::cellDoubleClicked, this, [this](int nRow, int) { OnActivated(nRow); });
    connect(&m_watcher, &QFutureWatcher<CSimilarJob::Result>::finished, this, &CSimilarTab::OnFinished);
    // The worker only stores a number and touches no widget; the bar is brought up to date from
    // here, ten times a second.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_pDone)
            m_pProgress->setValue(m_pDone->load());
    });
}

CSimilarTab::~CSimilarTab()
{
    // The job holds its own copies, index and flags; it may end after the tab.
    m_watcher.disconnect(this);
    if (m_pCancel)
        m_pCancel->store(true);
}

void CSimilarTab::SearchPassage(const QString& strPassage)
{
    m_pPassage->setPlainText(strPassage);
    Search();
}

void CSimilarTab::Search()
{
    // From here on lengths are in counted characters, so the number in the messages can be smaller
    // than that of the characters typed.
    const std::vector<std::uint32_t> vecPassage = nadr::PassageCharacters(m_pPassage->toPlainText().toStdString());
    // Checked before a running search is stopped, so a passage of the wrong length leaves that
    // search alone.
    if (nadr::Status s = nadr::CheckPassageLength(vecPassage.size()); !s.ok()) {
        m_pStatus->setText(
            QStringLiteral("%1 字でした。6〜1000 字の文を入れて下さい（句読点・空白・英数字は数えません）。")
                .arg(vecPassage.size()));
        return;
    }
    // The passage is not kept for the restart: Search reads the field again then, so several
    // requests in a row end in one search for the latest text.
    if (m_watcher.isRunning()) {
        // The running search is stopped; OnFinished starts this one.
        m_pCancel->store(true);
        m_bSearchAgain = true;
        return;
    }
    // Fetched on the panel's thread and only when the search really starts, so a restarted search
    // uses the range and scope of that moment.
    CSimilarJob job = m_fnContext();
    job.vecPassage = vecPassage;
    // Fresh flags for each search: the old stop flag may still be set and would end the new search
    // at once.
    m_pCancel = std::make_shared<std::atomic<bool>>(false);
    m_pDone = std::make_shared<std::atomic<int>>(0);
    m_pStatus->setText(QStringLiteral("%1 字の類似箇所を検索中...").arg(vecPassage.size()));
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pStop->setEnabled(true);
    m_progressTimer.start();
    // The lambda owns the job and a share of both flags, so they stay valid even if the tab is
    // destroyed or starts another search.
    m_watcher.setFuture(QtConcurrent::run(
        [job = std::move(job), pCancel = m_pCancel, pDone = m_pDone] { return job.Run(pCancel.get(), pDone.get()); }));
}

void CSimilarTab::OnFinished()
{
    m_progressTimer.stop();
    m_pProgress->hide();
    m_pStop->setEnabled(false);
    // Taken out before a restart, which gives the watcher a new future.
    CSimilarJob::Result result = m_watcher.future().takeResult();
    // The result of a search that was replaced is dropped, even if it was complete, and
    // searchFinished is not emitted for it.
    if (m_bSearchAgain) {
        m_bSearchAgain = false;
        Search();
        return;
    }
    if (!result.status.ok()) {
        m_pStatus->setText(QString::fromStdString(result.status.message()));
    } else if (result.bCancelled) {
        // As after a failure, the rows of the last complete search stay in the table; what the
        // stopped job had found is not shown.
        m_pStatus->setText(QStringLiteral("中止しました。"));
    } else {
        // The rows must be in place before the table is filled, since the selection handler looks
        // them up by row number.
        m_vecRows = std::move(result.rows);
        ShowRows();
        const QString strRange = QString::fromStdU16String(result.strRange);
        m_pStatus->setText(m_vecRows.empty()
                               ? QStringLiteral("%1 に類似の箇所は見つかりませんでした。").arg(strRange)
                               : QStringLiteral("%1 で全部で %2 箇所でした。").arg(strRange).arg(m_vecRows.size()));
    }
    emit searchFinished();
}

void CSimilarTab::ShowRows()
{
    // This also removes the selection, so that selecting row 0 below counts as a change and fills
    // the aligned view again.
    m_pList->clearContents();
    m_pList->setRowCount(int(m_vecRows.size()));
    for (std::size_t i = 0; i < m_vecRows.size(); ++i) {
        const SimilarRow& row = m_vecRows[i];
        QString strPage = QString::number(row.page);
        // endDoc is the last document of the place, not the one after it: a place on one page
        // shows "12", one over three pages "12–14".
        if (row.passage.endDoc != row.passage.doc)
            strPage += QStringLiteral("–%1").arg(row.endPage);
        const QString cells[kColumns] = {QString::number(row.passage.score, 'f', 1),
                                         QString::fromStdU16String(row.category),
                                         QString::fromStdU16String(row.bookName),
                                         QString::fromStdU16String(row.volume),
                                         strPage,
                                         QString::number(row.passage.Differences())};
        for (int c = 0; c < kColumns; ++c) {
            auto* pItem = new QTableWidgetItem(cells[c]);
            if (c == kScore || c == kPage || c == kDifferences)
                pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pList->setItem(int(i), c, pItem);
        }
    }
    // Emptied first, so that no alignment of an earlier search remains when nothing was found.
    m_pAligned->clear();
    if (!m_vecRows.empty())
        m_pList->selectRow(0);
}

void CSimilarTab::OnCurrentRowChanged()
{
    const int nRow = m_pList->currentRow();
    // There may be no current row (-1), and the selection can change while the table is being
    // refilled.
    if (nRow < 0 || std::size_t(nRow) >= m_vecRows.size())
        return;
    m_pAligned->setHtml(AlignedHtml(m_vecRows[std::size_t(nRow)]));
}

void CSimilarTab::OnActivated(int nRow)
{
    if (nRow < 0 || std::size_t(nRow) >= m_vecRows.size())
        return;
    emit placeActivated(m_vecRows[std::size_t(nRow)]);
}

// Makes the HTML for one place: a heading with its labels and score, the legend of colours, then
// the steps of the alignment in order.
QString CSimilarTab::AlignedHtml(const SimilarRow& row)
{
    // Lines of ten steps (the panel is narrow): the passage above, the
    // place below, each pair in one column so that they stand over each
    // other.
    constexpr std::size_t kPerLine = 10;
    const nadr::SimilarPassage& p = row.passage;
    QString html = QStringLiteral("<p style='margin:2px'>%1 %2 %3 第%4頁　得点 %5　相違 %6</p>")
                       .arg(QString::fromStdU16String(row.category), QString::fromStdU16String(row.bookName),
                            QString::fromStdU16String(row.volume))
                       .arg(row.page)
                       .arg(p.score, 0, 'f', 1)
                       .arg(p.Differences());
    html += QStringLiteral("<p style='margin:2px;font-size:11px'>"
                           "<span style='background:#dde8ff;color:#1a3f99'>異体字</span> "
                           "<span style='background:#ffd9d9;color:#b00000'>異なる字</span> "
                           "<span style='background:#d9f5d9;color:#116611'>該当箇所にだけある字</span> "
                           "<span style='background:#eeeeee;color:#777777'>該当箇所に無い字</span></p>");
    // Each group of ten is a table of its own: 23 steps give tables of 10, 10 and 3 columns.
    for (std::size_t first = 0; first < p.steps.size(); first += kPerLine) {
        QString strPassage, strFound;
        for (std::size_t k = first; k < std::min(p.steps.size(), first + kPerLine); ++k) {
            const nadr::SimilarStep& step = p.steps[k];
            const StepLook look = LookOf(step.op);
            const QString cell = QStringLiteral("<td style='background:%1;color:%2;padding:1px 2px'>%3</td>");
            // An ideographic space is as wide as a Chinese character, so a gap keeps the width of
            // its column.
            const QString strBlank = QStringLiteral("&#x3000;");
            // An added step has no character in the passage and a dropped one has none in the
            // place. The blank goes into that line, and both lines get a cell for every step.
            strPassage += cell.arg(look.pBackground, look.pColour,
                                   step.op == nadr::AlignOp::kAdded ? strBlank : Char(step.passageChar));
            strFound += cell.arg(look.pBackground, look.pColour,
                                 step.op == nadr::AlignOp::kDropped ? strBlank : Char(step.text.codePoint));
        }
        html += QStringLiteral("<table cellspacing=0 style='margin:6px 2px'>"
                               "<tr><td nowrap style='color:#999;padding-right:4px'>原文</td>%1</tr>"
                               "<tr><td nowrap style='color:#999;padding-right:4px'>該当</td>%2</tr></table>")
                    .arg(strPassage, strFound);
    }
    return html;
}
