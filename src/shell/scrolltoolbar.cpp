#include "shell/scrolltoolbar.h"

#include "platform/platform.h"
#include "widgets/resource.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace {
constexpr int kSliderWidth = 300;
constexpr int kPageEditWidth = 200;
} // namespace

CSCrollToolBar::CSCrollToolBar(QWidget* pParent) : CXToolBar(pParent)
{
    setObjectName(QString::number(ID_VIEW_TOOLBAR));
    setWindowTitle(QStringLiteral("ツールバー"));
    m_wndSlider.setObjectName(QString::number(IDC_PAGE_SLIDER));
    m_wndPageEdit.setObjectName(QString::number(IDC_PAGE_EDIT));
    // Buttons of 47 x 47 pixels (the 40-pixel image with 3 pixels before it)
    // set one against the other, separators 6 pixels wide, no margins: each
    // image then lies over the part of the background it was blended with.
    setStyleSheet(
        QStringLiteral("QToolBar { border: none; padding: 0px; spacing: 0px; }"
                       "QToolBar::separator { width: 6px; }"
                       "QToolButton { border: none; margin: 0px; padding: 3px 4px 4px 3px; background: transparent; }"
                       "QToolButton:pressed { padding: 4px 3px 3px 4px; }"
                       "QLineEdit { border: none; background: transparent; }"));
}

const std::vector<int>& CSCrollToolBar::Layout128()
{
    static const std::vector<int> vecLayout = {ID_SELECT_ALL,
                                               ID_EDIT_COPY,
                                               0,
                                               ID_PRINT,
                                               0,
                                               ID_PREV_VOLUME,
                                               ID_PREV_PAGE,
                                               ID_NEXT_PAGE,
                                               ID_NEXT_VOLUME,
                                               0,
                                               ID_PREV_RESULT,
                                               ID_NEXT_RESULT,
                                               0,
                                               ID_APP_ABOUT,
                                               0,
                                               ID_SLIDER_SLOT,
                                               ID_PAGEEDIT_SLOT};
    return vecLayout;
}

bool CSCrollToolBar::Create(const ActionSource& actions)
{
    if (!LoadToolBar(Layout128(), actions))
        return false;
    SetImageSize(40, 40);
    SetBackgroundBitmap(IDB_TOOLBAR_BACKGROUND);
    LoadImages(10, QColor(255, 0, 255), IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_DISABLED, IDB_TOOLBAR_HOT);

    // The slider takes the place of the first placeholder button.
    const int nSlider = CommandToIndex(ID_SLIDER_SLOT);
    if (nSlider < 0) {
        NADR_TRACE("Failed to create slider\n");
        return true;
    }
    QAction* pSlot = m_vecItems[nSlider];
    m_wndSlider.setParent(this);
    m_wndSlider.setFixedWidth(kSliderWidth);
    QAction* pSliderAction = insertWidget(pSlot, &m_wndSlider);
    removeAction(pSlot);
    m_vecItems[nSlider] = pSliderAction;
    m_wndSlider.SetBackgroundBitmap(IDB_TOOLBAR_BACKGROUND);
    m_wndSlider.show();
    m_wndSlider.SetRange(0, 0, true);
    connect(&m_wndSlider, &QSlider::valueChanged, this, [this](int nPos) { OnHScroll(SB_THUMBTRACK, nPos); });
    // A drag, a click in the channel, a key press or a wheel turn ends when
    // the button or key is released.
    m_wndSlider.installEventFilter(this);

    // The page box goes after it, in the second placeholder.
    int nEdit = -1;
    for (int i = nSlider; i < int(m_vecLayout.size()); ++i)
        if (m_vecLayout[i] == ID_PAGEEDIT_SLOT) {
            nEdit = i;
            break;
        }
    if (nEdit < 0) {
        NADR_TRACE("Failed to create edit\n");
        return true;
    }
    pSlot = m_vecItems[nEdit];
    m_wndPageEdit.setParent(this);
    // A page number typed here (and Enter) goes to that page.
    m_wndPageEdit.setReadOnly(false);
    m_wndPageEdit.setFrame(false);
    m_wndPageEdit.setFixedWidth(kPageEditWidth);
    m_wndPageEdit.setFocusPolicy(Qt::ClickFocus);
    QAction* pEditAction = insertWidget(pSlot, &m_wndPageEdit);
    removeAction(pSlot);
    m_vecItems[nEdit] = pEditAction;
    m_wndPageEdit.SetBackgroundBitmap(IDB_TOOLBAR_BACKGROUND);
    m_wndPageEdit.show();
    return true;
}

void CSCrollToolBar::OnHScroll(int nCode, int nPos)
{
    m_wndSlider.setCursor(Qt::SizeHorCursor);
    if (nCode != SB_ENDSCROLL) {
        emit pageScrolled(nPos);
        return;
    }
    emit pageSliderReleased(m_wndSlider.GetPos());
}

bool CSCrollToolBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_wndSlider) {
        switch (pEvent->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton)
                // After the slider has taken the release and settled its value.
                QTimer::singleShot(0, this, [this] { OnHScroll(SB_ENDSCROLL, m_wndSlider.GetPos()); });
            break;
        case QEvent::KeyRelease: {
            auto* pKey = static_cast<QKeyEvent*>(pEvent);
            if (!pKey->isAutoRepeat())
                OnHScroll(SB_ENDSCROLL, m_wndSlider.GetPos());
            break;
        }
        case QEvent::Wheel:
            QTimer::singleShot(0, this, [this] { OnHScroll(SB_ENDSCROLL, m_wndSlider.GetPos()); });
            break;
        default:
            break;
        }
    }
    return CXToolBar::eventFilter(pWatched, pEvent);
}
