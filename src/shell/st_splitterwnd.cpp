/*
 * Lays out two panes through QSplitter, hides and brings back one of them, and carries the sizes
 * and the hidden index over to a later run through the profile. Create comes first, because it
 * sets the orientation and the panes that the other methods read; RestoreSize can follow before or
 * after the first layout. Until resizeEvent sees a real extent, the first pane's size is only a
 * wish kept in m_nIdealFirst, and a restored hide waits in m_nPendingHide. Hiding and showing meet
 * in HideIndex and ShowIndex, which take the hidden-index field by reference; -1 there means
 * nothing is hidden.
 */
#include "shell/st_splitterwnd.h"

#include "platform/platform.h"

#include <QApplication>
#include <QRegularExpression>
#include <QResizeEvent>

namespace {
constexpr int kFirstPaneSize = 260;
constexpr int kSecondPaneSize = 100;
} // namespace

ST_SplitterWnd::ST_SplitterWnd(int nLevel, QWidget* pParent) : QSplitter(pParent), m_nLevel(nLevel)
{
    connect(qApp, &QApplication::focusChanged, this, &ST_SplitterWnd::OnFocusChanged);
}

ST_SplitterWnd::~ST_SplitterWnd()
{
    // The base class destroys the child panes after this body has run, and focus changes they
    // cause must no longer reach OnFocusChanged.
    disconnect(qApp, nullptr, this, nullptr);
    SaveSize();
}

bool ST_SplitterWnd::Create(QWidget* pParent, const PaneFactory& first, const PaneFactory& second, bool bVertical,
                            int nId)
{
    m_bVertical = bVertical;
    if (pParent)
        setParent(pParent);
    setObjectName(QString::number(nId));
    setOrientation(bVertical ? Qt::Horizontal : Qt::Vertical);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    const PaneFactory* factories[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        // Calling an empty std::function would throw.
        if (!*factories[i])
            continue;
        QWidget* pPane = (*factories[i])(this);
        if (!pPane)
            continue;
        pPane->setMinimumSize(m_nPaneMinSize[i], m_nPaneMinSize[i]);
        // The splitter becomes the pane's owner here. If the first pane was left out, the second
        // gets splitter index 0 while i is 1, so the stretch factor is set through indexOf.
        addWidget(pPane);
        // The last pane takes whatever width the first leaves.
        setStretchFactor(indexOf(pPane), i == 0 ? 0 : 1);
        m_pPanes[i] = pPane;
    }
    m_nIdealFirst = kFirstPaneSize;
    setSizes({kFirstPaneSize, kSecondPaneSize});
    m_pActivePane = m_pPanes[0] ? m_pPanes[0] : m_pPanes[1];
    show();
    return true;
}

QWidget* ST_SplitterWnd::GetPane(int nRow, int nCol) const
{
    // Side by side, (0, 1) gives index 1, the second pane, and (1, 0) gives -1, hence null;
    // stacked, it is the other way round.
    const int nIndex = m_bVertical ? (nRow == 0 ? nCol : -1) : (nCol == 0 ? nRow : -1);
    if (nIndex < 0 || nIndex > 1)
        return nullptr;
    return m_pPanes[nIndex];
}

void ST_SplitterWnd::ToggleSide(int nIndex)
{
    int& nHidden = m_bVertical ? m_nHiddenCol : m_nHiddenRow;
    if (nHidden == -1)
        HideIndex(nIndex, nHidden);
    else if (nHidden == nIndex)
        ShowIndex(nHidden);
}

void ST_SplitterWnd::HideColumn(int nCol)
{
    HideIndex(nCol, m_nHiddenCol);
}

void ST_SplitterWnd::ShowColumn()
{
    ShowIndex(m_nHiddenCol);
}

void ST_SplitterWnd::HideRow(int nRow)
{
    HideIndex(nRow, m_nHiddenRow);
}

void ST_SplitterWnd::ShowRow()
{
    ShowIndex(m_nHiddenRow);
}

void ST_SplitterWnd::HideIndex(int nIndex, int& nHidden)
{
    if (nHidden != -1 || nIndex < 0 || nIndex > 1 || !m_pPanes[nIndex])
        return;
    // Sizes are taken before nHidden is set, because RememberSize returns early from then on, and
    // before hide(), after which QSplitter reports 0 for the pane.
    RememberSize();
    if (m_bLaidOut && m_pPanes[0])
        m_nIdealFirst = CurrentSize(0);
    nHidden = nIndex;
    QWidget* pOther = m_pPanes[1 - nIndex];
    // The focus moves while the pane is still visible; after hide() Qt would already have chosen
    // another place for it.
    if (m_pActivePane == m_pPanes[nIndex] && pOther)
        SetActivePane(pOther);
    m_pPanes[nIndex]->hide();
}

void ST_SplitterWnd::ShowIndex(int& nHidden)
{
    if (nHidden == -1)
        return;
    const int nIndex = nHidden;
    nHidden = -1;
    // Shown without taking the focus: the page view stays the active pane.
    m_pPanes[nIndex]->show();
    const int nTotal = (m_bVertical ? width() : height()) - handleWidth();
    if (m_bLaidOut && nTotal > 0) {
        // The first pane gets its wanted size as long as the second keeps its minimum. With a
        // total of 1000, a wish of 260 and minimums of 10 the sizes are 260 and 740; with a total
        // of 200 they are 190 and 10.
        const int nFirst =
            qBound(m_nPaneMinSize[0], m_nIdealFirst, qMax(m_nPaneMinSize[0], nTotal - m_nPaneMinSize[1]));
        setSizes({nFirst, nTotal - nFirst});
    } else {
        setSizes({m_nIdealFirst, kSecondPaneSize});
    }
}

int ST_SplitterWnd::CurrentSize(int nIndex) const
{
    if (!m_bLaidOut)
        return -1;
    const QList<int> vecSizes = sizes();
    return nIndex < vecSizes.size() ? vecSizes[nIndex] : -1;
}

void ST_SplitterWnd::RememberSize()
{
    // A hidden pane measures 0, which would overwrite the size it is to come back with.
    if ((m_bVertical ? m_nHiddenCol : m_nHiddenRow) != -1)
        return;
    for (int i = 0; i < 2; ++i) {
        m_nPaneSize[i] = CurrentSize(i);
        if (m_pPanes[i])
            m_nPaneMinSize[i] = m_bVertical ? m_pPanes[i]->minimumWidth() : m_pPanes[i]->minimumHeight();
    }
}

QString ST_SplitterWnd::ProfileValue()
{
    RememberSize();
    // RestoreSize refuses sizes below the minimum, so -1 is not written. A splitter that was never
    // laid out and hides nothing yields "-1 100 -1 100".
    const int nFirst = m_nPaneSize[0] == -1 ? 100 : m_nPaneSize[0];
    const int nSecond = m_nPaneSize[1] == -1 ? 100 : m_nPaneSize[1];
    return QStringLiteral("%1 %2 %3 %4").arg(m_nHiddenCol).arg(nFirst).arg(m_nHiddenRow).arg(nSecond);
}

void ST_SplitterWnd::SaveSize()
{
    platform::WriteProfileString(m_strSection, QStringLiteral("Panes_%1").arg(m_nLevel), ProfileValue());
}

bool ST_SplitterWnd::RestoreSize()
{
    const QString strValue =
        platform::GetProfileString(m_strSection, QStringLiteral("Panes_%1").arg(m_nLevel), QString());
    // Exactly four integers, e.g. "-1 260 -1 707" or "0 250 -1 800".
    static const QRegularExpression re(
        QStringLiteral("^\\s*(-?\\d{1,6})\\s+(-?\\d{1,6})\\s+(-?\\d{1,6})\\s+(-?\\d{1,6})\\s*$"));
    // At most six digits per number keep the toInt calls below from overflowing.
    const QRegularExpressionMatch match = re.match(strValue);
    if (!match.hasMatch())
        return false;
    const int nHiddenCol = match.captured(1).toInt();
    const int nFirst = match.captured(2).toInt();
    const int nHiddenRow = match.captured(3).toInt();
    const int nSecond = match.captured(4).toInt();
    const int nHidden = m_bVertical ? nHiddenCol : nHiddenRow;
    const int nOtherHidden = m_bVertical ? nHiddenRow : nHiddenCol;
    // Everything is checked before the first assignment, so a refused entry leaves the state as it
    // was. Side by side, "-1 260 0 700" is refused because it names a hidden row.
    if (nHidden < -1 || nHidden > 1 || nOtherHidden != -1 || nFirst < m_nPaneMinSize[0] || nSecond < m_nPaneMinSize[1])
        return false;
    m_nPaneSize[0] = nFirst;
    m_nPaneSize[1] = nSecond;
    m_nIdealFirst = nFirst;
    setSizes({nFirst, nSecond});
    // Hiding waits for the first layout, so that the width recorded for the
    // hidden pane is the restored one.
    m_nPendingHide = nHidden;
    // After the first layout resizeEvent no longer looks at the pending hide, so it is carried out
    // here.
    if (m_nPendingHide != -1 && m_bLaidOut) {
        HideIndex(m_nPendingHide, m_bVertical ? m_nHiddenCol : m_nHiddenRow);
        m_nPendingHide = -1;
    }
    return true;
}

void ST_SplitterWnd::resizeEvent(QResizeEvent* pEvent)
{
    QSplitter::resizeEvent(pEvent);
    const int nExtent = m_bVertical ? pEvent->size().width() : pEvent->size().height();
    if (nExtent <= 0)
        return;
    if (!m_bLaidOut) {
        // Set before HideIndex runs below, since CurrentSize returns -1 while this is false.
        m_bLaidOut = true;
        // First layout: the first pane at its ideal size, the last takes the rest.
        if (m_nHiddenCol == -1 && m_nHiddenRow == -1 && m_pPanes[0] && m_pPanes[1]) {
            const int nTotal = nExtent - handleWidth();
            const int nFirst =
                qBound(m_nPaneMinSize[0], m_nIdealFirst, qMax(m_nPaneMinSize[0], nTotal - m_nPaneMinSize[1]));
            setSizes({nFirst, nTotal - nFirst});
        }
        if (m_nPendingHide != -1) {
            const int nHide = m_nPendingHide;
            m_nPendingHide = -1;
            HideIndex(nHide, m_bVertical ? m_nHiddenCol : m_nHiddenRow);
        }
    }
}

void ST_SplitterWnd::SetActivePane(QWidget* pPane)
{
    if (!pPane || (pPane != m_pPanes[0] && pPane != m_pPanes[1]))
        return;
    m_pActivePane = pPane;
    QWidget* pFocus = pPane->focusProxy() ? pPane->focusProxy() : pPane;
    // A pane that accepts no focus is made reachable by click and Tab, unless one of its children
    // already has the focus.
    if (pFocus->focusPolicy() == Qt::NoFocus && !pPane->isAncestorOf(QApplication::focusWidget()))
        pFocus->setFocusPolicy(Qt::StrongFocus);
    // Focus already on a child stays there. isAncestorOf is false for the pane itself and when no
    // widget has the focus, so setFocus is called in both cases.
    if (!pPane->isAncestorOf(QApplication::focusWidget()))
        pFocus->setFocus(Qt::OtherFocusReason);
}

void ST_SplitterWnd::ActivateNext(bool bPrevious)
{
    Q_UNUSED(bPrevious); // with two panes, next and previous are the same one
    QWidget* pOther = m_pActivePane == m_pPanes[0] ? m_pPanes[1] : m_pPanes[0];
    // Asks whether the pane would show if the splitter did, so a hidden pane is skipped even while
    // the whole window is not on screen.
    if (pOther && pOther->isVisibleTo(this))
        SetActivePane(pOther);
}

void ST_SplitterWnd::OnFocusChanged(QWidget* /*pOld*/, QWidget* pNow)
{
    // pNow is null when the application loses the focus; the active pane is then kept.
    for (QWidget* pPane : m_pPanes)
        if (pPane && pNow && (pPane == pNow || pPane->isAncestorOf(pNow)))
            m_pActivePane = pPane;
}
