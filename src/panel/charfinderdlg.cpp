/*
 * Turns a radical and a stroke count into a list of characters. The combo box, the spin box, the
 * typed field and ShowRadical lead to StartListing, which runs a CCharFinderJob on a pool thread;
 * the watcher's finished signal then brings the result to OnListingDone, and ShowRows fills the
 * tree. One job is watched at a time: a choice made meanwhile sets the cancel flag and
 * m_bListAgain, and OnListingDone starts the next job from the controls as they then stand.
 * Successive jobs share m_pData, so they must not overlap.
 */
#include "panel/charfinderdlg.h"

#include "panel/htmlctrl.h"
#include "unihan/codepointnotation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Holds the code point as a number on the character column, so that OnRowActivated need not decode
// the text shown.
constexpr int kCodePointRole = Qt::UserRole;

QString CharText(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

QString CodePointText(char32_t c)
{
    return QString::fromStdString(nadr::CodePointName(c));
}

// The one code point of a text, or 0 when it holds none or more than one.
char32_t SingleCodePoint(const QString& strText)
{
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF counts as one here, where
    // QString::size would say 2.
    const QList<uint> ucs4 = strText.toUcs4();
    return ucs4.size() == 1 ? char32_t(ucs4.first()) : 0;
}

} // namespace

CCharFinderDlg::CCharFinderDlg(const QString& strDataFolder, QWidget* pParent)
    : QDialog(pParent), m_strDataFolder(strDataFolder), m_pData(std::make_shared<CReaderData>())
{
    setObjectName(QStringLiteral("CharFinder"));
    setWindowTitle(QStringLiteral("部首から字を探す"));
    CreateControls();
    // The slot runs on the dialog's own thread, which is why OnListingDone may touch the widgets.
    connect(&m_watcher, &QFutureWatcher<CCharFinderJob::Result>::finished, this, &CCharFinderDlg::OnListingDone);
    resize(420, 600);
}

CCharFinderDlg::~CCharFinderDlg()
{
    // The job holds its own index and flag; it ends on its own, unheard.
    m_watcher.disconnect(this);
    // The flag is null until the first listing starts.
    if (m_pCancel)
        m_pCancel->store(true);
}

QString CCharFinderDlg::RadicalIdeograph(int nRadical)
{
    if (nRadical < 1 || nRadical > 214)
        return {};
    // The Kangxi Radicals block (U+2F00 radical 1 .. U+2FD5 radical 214) is
    // compatible with the unified ideographs: ⿌ folds to 黽.
    return CharText(char32_t(0x2F00 + nRadical - 1)).normalized(QString::NormalizationForm_KC);
}

void CCharFinderDlg::CreateControls()
{
    QFont charFont;
    charFont.setFamilies(CHtmlCtrl::FontFamilies());
    charFont.setPixelSize(16);

    m_cmbRadical = new QComboBox(this);
    m_cmbRadical->setObjectName(QStringLiteral("radical"));
    m_cmbRadical->setFont(charFont);
    m_cmbRadical->setMaxVisibleItems(20);
    // Entry index is the radical's number minus 1. ShowRadical and StartListing both convert that
    // way, so sorting the box or adding an entry in front would list the wrong radical.
    for (int n = 1; n <= 214; ++n)
        m_cmbRadical->addItem(QStringLiteral("%1 %2").arg(n).arg(RadicalIdeograph(n)), n);

    m_edtRadical = new QLineEdit(this);
    m_edtRadical->setObjectName(QStringLiteral("radicalText"));
    m_edtRadical->setFont(charFont);
    m_edtRadical->setPlaceholderText(QStringLiteral("番号か字"));
    m_edtRadical->setToolTip(QStringLiteral("部首の番号（1〜214）か部首の字（黽、⿌）を入れて Enter"));
    m_edtRadical->setFixedWidth(90);

    m_spnStrokes = new QSpinBox(this);
    m_spnStrokes->setObjectName(QStringLiteral("strokes"));
    // QSpinBox shows its special text at the minimum, so すべて stands for -1, the value the job also
    // receives. 0 stays a real choice: no strokes beyond the radical.
    m_spnStrokes->setRange(-1, 64);
    m_spnStrokes->setValue(-1);
    m_spnStrokes->setSpecialValueText(QStringLiteral("すべて"));
    m_spnStrokes->setToolTip(QStringLiteral("部首を除いた画数"));

    m_stcStatus = new QLabel(this);
    m_stcStatus->setObjectName(QStringLiteral("status"));

    m_lstChars = new QTreeWidget(this);
    m_lstChars->setObjectName(QStringLiteral("chars"));
    m_lstChars->setRootIsDecorated(false);
    // The view measures one row and uses its height for the others, which holds because ShowRows
    // gives each row the same character font.
    m_lstChars->setUniformRowHeights(true);
    m_lstChars->setColumnCount(kColumns);
    m_lstChars->setHeaderLabels(
        {QStringLiteral("字"), QStringLiteral("符号"), QStringLiteral("画数"), QStringLiteral("出現数")});
    // Fixed widths from the widest texts: sizing the columns to their
    // contents would measure every row of a long list (radical 30 has
    // 3701) on the window's thread.
    QFont bigFont = charFont;
    bigFont.setPixelSize(kCharPixels);
    const QFontMetrics fm(m_lstChars->font());
    m_lstChars->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_lstChars->header()->setStretchLastSection(true);
    // A CJK character is about as wide as it is high, so the font's height serves as the column's
    // width.
    m_lstChars->setColumnWidth(kChar, QFontMetrics(bigFont).height() + 12);
    m_lstChars->setColumnWidth(kCodePoint, fm.horizontalAdvance(QStringLiteral("U+2A4D1")) + 16);
    m_lstChars->setColumnWidth(kStrokes, fm.horizontalAdvance(QStringLiteral("+12（25）")) + 16);
    m_lstChars->headerItem()->setTextAlignment(kCount, Qt::AlignRight | Qt::AlignVCenter);

    auto* pHint = new QLabel(QStringLiteral("ダブルクリックか Enter で検索語の欄に入れます。"), this);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // Enter in a dialog presses an auto-default button, so Enter in the radical field would also
    // close the finder.
    pButtons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pChoice = new QHBoxLayout;
    pChoice->addWidget(new QLabel(QStringLiteral("部首："), this));
    pChoice->addWidget(m_cmbRadical, 1);
    pChoice->addWidget(m_edtRadical);
    pChoice->addSpacing(8);
    pChoice->addWidget(new QLabel(QStringLiteral("画数："), this));
    pChoice->addWidget(m_spnStrokes);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pChoice);
    pLayout->addWidget(m_stcStatus);
    pLayout->addWidget(m_lstChars, 1);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(pHint, 1);
    pBottom->addWidget(pButtons);
    pLayout->addLayout(pBottom);

    // Connected only after the boxes are filled: adding the first entry moves the current index
    // from -1 to 0 and would start a listing during construction.
    connect(m_cmbRadical, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bSettingControls)
            StartListing();
    });
    connect(m_spnStrokes, &QSpinBox::valueChanged, this, [this] {
        if (!m_bSettingControls)
            StartListing();
    });
    connect(m_edtRadical, &QLineEdit::returnPressed, this, [this] { ChooseRadicalText(m_edtRadical->text()); });
    connect(m_lstChars, &QTreeWidget::itemActivated, this, &CCharFinderDlg::OnRowActivated);
}

void CCharFinderDlg::ShowRadical(int nRadical, int nStrokes)
{
    if (nRadical < 1 || nRadical > 214)
        return;
    // Each control signals its own change. Without the flag, going to another radical and stroke
    // count would start a listing for the new radical with the old strokes, then stop it for a
    // second one; a call that changes neither control would start none.
    m_bSettingControls = true;
    m_cmbRadical->setCurrentIndex(nRadical - 1);
    // The spin box limits a value above 64 to 64, and the listing follows, since StartListing
    // reads the control.
    m_spnStrokes->setValue(nStrokes < 0 ? -1 : nStrokes);
    m_bSettingControls = false;
    StartListing();
}

bool CCharFinderDlg::ChooseRadicalText(const QString& strTyped)
{
    const QString strText = strTyped.trimmed();
    int nRadical = 0;
    bool bNumber = false;
    // A number is tried first and settles the matter: "215" gives 0 and is refused, without being
    // looked up as a character.
    const int nNumber = strText.toInt(&bNumber);
    if (bNumber) {
        nRadical = nNumber >= 1 && nNumber <= 214 ? nNumber : 0;
    } else if (const char32_t c = SingleCodePoint(strText.normalized(QString::NormalizationForm_KC))) {
        // Both sides are compared in folded form, so a typed ⿌ has already become 黽 and matches at
        // n = 205. The loop ends at the first match.
        for (int n = 1; n <= 214 && !nRadical; ++n)
            if (SingleCodePoint(RadicalIdeograph(n)) == c)
                nRadical = n;
    }
    // The empty style sheet removes the mark of an earlier failed entry.
    m_edtRadical->setStyleSheet(nRadical ? QString() : QStringLiteral("QLineEdit { background: #FFE0E0; }"));
    if (!nRadical)
        return false;
    ShowRadical(nRadical, m_spnStrokes->value());
    return true;
}

void CCharFinderDlg::StartListing()
{
    // The old rows go at once, so Rows() and the list do not show the former radical while the
    // controls name the new one.
    m_vecRows.clear();
    m_lstChars->clear();
    m_stcStatus->setText(QString::fromUtf8(kLoadingText));
    // Stays true through a stopped run as well: OnListingDone clears it only when no further
    // listing is due.
    m_bBusy = true;
    if (m_watcher.isRunning()) {
        // The listing running is stopped; OnListingDone starts this one.
        m_pCancel->store(true);
        // Only the wish is kept, not the choice. If three radicals are picked while a job runs,
        // the next job lists the last one.
        m_bListAgain = true;
        return;
    }
    CCharFinderJob job;
    // encodeName gives the path in the file system's encoding, where QString::toStdString would
    // give UTF-8 on every platform.
    job.strDataFolder = QFile::encodeName(m_strDataFolder).toStdString();
    job.nScope = 0;
    job.nRadical = m_cmbRadical->currentIndex() + 1;
    job.nStrokes = m_spnStrokes->value();
    job.pData = m_pData;
    // A new flag for each job: that of a stopped job stays true and would stop this one too.
    m_pCancel = std::make_shared<std::atomic<bool>>(false);
    // The lambda shares ownership of the flag, so the raw pointer given to Run stays valid even
    // after the dialog is gone.
    m_watcher.setFuture(
        QtConcurrent::run([job = std::move(job), pCancel = m_pCancel] { return job.Run(pCancel.get()); }));
}

void CCharFinderDlg::OnListingDone()
{
    CCharFinderJob::Result result = m_watcher.future().takeResult();
    if (m_bListAgain) {
        m_bListAgain = false;
        StartListing();
        return;
    }
    // Cleared before listingShown goes out, so a slot on that signal finds IsBusy() false and
    // Rows() filled.
    m_bBusy = false;
    ShowRows(result);
    emit listingShown();
}

void CCharFinderDlg::ShowRows(const CCharFinderJob::Result& result)
{
    m_lstChars->clear();
    m_vecRows = result.rows;
    // A table that failed ends the listing with its message; an index that failed, tested further
    // down, still lets the rows be shown.
    if (!result.tableStatus.ok()) {
        m_stcStatus->setText(
            QStringLiteral("字の表を読めませんでした：%1").arg(QString::fromStdString(result.tableStatus.message())));
        return;
    }
    QFont charFont;
    charFont.setFamilies(CHtmlCtrl::FontFamilies());
    charFont.setPixelSize(kCharPixels);
    const QColor absent(0x90, 0x90, 0x90);
    std::size_t nFound = 0;
    // The items are made without a parent and handed over in one call, so the view handles one
    // insertion instead of thousands. The tree owns them from then on.
    QList<QTreeWidgetItem*> vecItems;
    vecItems.reserve(qsizetype(m_vecRows.size()));
    for (const nadr::RadicalCharCount& row : m_vecRows) {
        const nadr::RadicalMember& m = row.member;
        auto* pItem = new QTreeWidgetItem;
        pItem->setText(kChar, CharText(m.codePoint));
        pItem->setFont(kChar, charFont);
        pItem->setData(kChar, kCodePointRole, uint(m.codePoint));
        pItem->setText(kCodePoint, CodePointText(m.codePoint));
        // 12 strokes beyond the radical and 25 in all read "+12（25）"; a total of 0 is left out.
        pItem->setText(kStrokes, m.totalStrokes ? QStringLiteral("+%1（%2）").arg(m.residualStrokes).arg(m.totalStrokes)
                                                : QStringLiteral("+%1").arg(m.residualStrokes));
        // No count leaves the cell blank, while a count of 0 is written as 0.
        if (row.count)
            pItem->setText(kCount, QString::number(*row.count));
        pItem->setTextAlignment(kCount, Qt::AlignRight | Qt::AlignVCenter);
        // Missing and zero counts are treated alike here: the row is grey and not part of nFound.
        // Without an index the whole list is therefore grey.
        if (row.count.value_or(0) > 0)
            ++nFound;
        else
            for (int c = 0; c < kColumns; ++c)
                pItem->setForeground(c, absent);
        vecItems.append(pItem);
    }
    m_lstChars->addTopLevelItems(vecItems);
    if (!vecItems.isEmpty())
        m_lstChars->setCurrentItem(vecItems.first());

    // The caption names the result's own radical and strokes, not the controls'.
    const QString strRadical = QStringLiteral("%1部（%2）").arg(CharText(result.radicalChar)).arg(result.nRadical);
    const QString strStrokes = result.nStrokes < 0 ? QString() : QStringLiteral("＋%1画").arg(result.nStrokes);
    // The empty list is tested first, so a failed index is mentioned only when there are rows
    // lacking their counts.
    QString strStatus;
    if (m_vecRows.empty())
        strStatus = QStringLiteral("%1%2の字はありません。").arg(strRadical, strStrokes);
    else if (!result.indexStatus.ok())
        strStatus = QStringLiteral("%1%2：%3字（資料を開けないため出現数なし）")
                        .arg(strRadical, strStrokes)
                        .arg(m_vecRows.size());
    else
        strStatus = QStringLiteral("%1%2：%3字、うち資料にあるもの %4字")
                        .arg(strRadical, strStrokes)
                        .arg(m_vecRows.size())
                        .arg(nFound);
    m_stcStatus->setText(strStatus);
}

void CCharFinderDlg::OnRowActivated(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return;
    const char32_t c = char32_t(pItem->data(kChar, kCodePointRole).toUInt());
    // An item without the number yields 0 and emits nothing.
    if (c)
        emit characterChosen(CharText(c));
}
