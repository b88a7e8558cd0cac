/*
 * Lays out a row of check boxes by hand inside a scroll area. SetForms() rebuilds the boxes and
 * ends in PlaceBoxes(), as a resize does. Placement and HeightForWidth() both take their line
 * breaks from Flow(), so the height reported to the panel fits the layout. ExpectForms() keeps a
 * line with a note until Clear() gives it up; SetForms() only hides the note.
 */
#include "panel/writtenformsbox.h"

#include <QLabel>

#include <QCheckBox>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace {

constexpr int kGap = 8; // between two check boxes of a line

} // namespace

CWrittenFormsBox::CWrittenFormsBox(QWidget* pParent) : QScrollArea(pParent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // PlaceBoxes() sizes m_pInner itself; a resizable widget would be resized by the scroll area
    // as well.
    setWidgetResizable(false);
    m_pInner = new QWidget;
    setWidget(m_pInner);
    // The tab's page shows through, as under the summary (setWidget turns
    // the filling on).
    viewport()->setAutoFillBackground(false);
    m_pInner->setAutoFillBackground(false);
    m_pCounting = new QLabel(QStringLiteral("異体字の字形を数えています…"), m_pInner);
    m_pCounting->hide();
}

void CWrittenFormsBox::ExpectForms()
{
    // SetForms() hides the note and lays out with the old m_bLineKept, so the flag, the note and a
    // second PlaceBoxes() have to follow it.
    SetForms({});
    m_bLineKept = true;
    m_pCounting->show();
    PlaceBoxes();
}

void CWrittenFormsBox::Clear()
{
    SetForms({});
    m_bLineKept = false;
}

void CWrittenFormsBox::SetForms(const std::vector<CReaderSession::FormRow>& vecForms)
{
    for (FormBox& box : m_vecBoxes)
        delete box.pBox;
    m_vecBoxes.clear();
    m_pCounting->hide();
    // Counted in a pass of its own, since a box is made only once its keyword is known to have a
    // choice: two forms of keyword 0 and one of keyword 1 give boxes for keyword 0 alone.
    std::map<std::size_t, int> mapFormsOfKeyword;
    for (const CReaderSession::FormRow& form : vecForms)
        ++mapFormsOfKeyword[form.nKeyword];
    for (const CReaderSession::FormRow& form : vecForms) {
        if (mapFormsOfKeyword[form.nKeyword] < 2)
            continue;
        const QString strForm = QString::fromStdU16String(form.strForm);
        auto* pBox = new QCheckBox(QStringLiteral("%1 %2").arg(strForm).arg(form.nHits), m_pInner);
        // Ticked before the signal is connected, so filling the box does not emit formToggled.
        pBox->setChecked(form.bTicked);
        pBox->setToolTip(QStringLiteral("%1：%2頁 %3箇所").arg(strForm).arg(form.nPages).arg(form.nHits));
        // A child added to a parent that is already visible stays hidden until it is shown.
        pBox->show();
        const std::size_t nKeyword = form.nKeyword;
        connect(pBox, &QCheckBox::toggled, this,
                [this, nKeyword, strForm](bool bTicked) { emit formToggled(nKeyword, strForm, bTicked); });
        m_vecBoxes.push_back({pBox, nKeyword, strForm});
    }
    PlaceBoxes();
}

int CWrittenFormsBox::LineHeight() const
{
    // The line kept while the forms are counted is as high as a line of
    // check boxes will be, so that the list below does not move when
    // they come.
    if (m_nBoxHeight == 0) {
        const QCheckBox probe(QStringLiteral("國 1"), m_pInner);
        m_nBoxHeight = probe.sizeHint().height();
    }
    int nHeight = std::max(18, m_nBoxHeight);
    // One height serves all lines, so a form with taller glyphs raises every line, not just its
    // own.
    for (const FormBox& box : m_vecBoxes)
        nHeight = std::max(nHeight, box.pBox->sizeHint().height());
    return nHeight;
}

int CWrittenFormsBox::Flow(int nWidth, std::vector<QRect>* pRects) const
{
    if (m_vecBoxes.empty())
        return m_bLineKept ? 1 : 0;
    const int nLine = LineHeight();
    int nLines = 1, x = 0;
    for (std::size_t i = 0; i < m_vecBoxes.size(); ++i) {
        // A box wider than the line is cut to it, and the lower bound of 1 covers a width that the
        // scroll bar has used up.
        const int w = std::min(m_vecBoxes[i].pBox->sizeHint().width(), std::max(nWidth, 1));
        if (i > 0 && (m_vecBoxes[i].nKeyword != m_vecBoxes[i - 1].nKeyword || x + w > nWidth)) {
            ++nLines;
            x = 0;
        }
        if (pRects)
            pRects->emplace_back(x, (nLines - 1) * nLine, w, nLine);
        x += w + kGap;
    }
    return nLines;
}

int CWrittenFormsBox::HeightForWidth(int nWidth) const
{
    int nLines = Flow(nWidth, nullptr);
    // A scroll bar takes its width from the lines.
    if (nLines > kMaxLines)
        nLines = Flow(nWidth - verticalScrollBar()->sizeHint().width(), nullptr);
    return std::min(nLines, kMaxLines) * LineHeight();
}

void CWrittenFormsBox::PlaceBoxes()
{
    // Starts from the full width and lets Flow() decide about the scroll bar, the same way as
    // HeightForWidth(), instead of looking at whether the bar is showing now.
    int nWidth = width();
    if (Flow(nWidth, nullptr) > kMaxLines)
        nWidth -= verticalScrollBar()->sizeHint().width();
    std::vector<QRect> vecRects;
    const int nLines = Flow(nWidth, &vecRects);
    for (std::size_t i = 0; i < m_vecBoxes.size(); ++i)
        m_vecBoxes[i].pBox->setGeometry(vecRects[i]);
    m_pCounting->setGeometry(0, 0, std::max(nWidth, 1), LineHeight());
    m_pInner->resize(std::max(nWidth, 1), std::max(nLines * LineHeight(), 1));
}

void CWrittenFormsBox::resizeEvent(QResizeEvent* pEvent)
{
    QScrollArea::resizeEvent(pEvent);
    PlaceBoxes();
}
