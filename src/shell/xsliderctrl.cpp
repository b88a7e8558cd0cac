/*
 * Horizontal slider that shows its value in a tooltip while it is dragged and paints a tiled
 * bitmap beneath the normal slider drawing.
 */
#include "shell/xsliderctrl.h"

#include "widgets/resource.h"

#include <QPixmap>
#include <QToolTip>

CXSliderCtrl::CXSliderCtrl(QWidget* pParent) : QSlider(Qt::Horizontal, pParent)
{
    setTickPosition(QSlider::TicksBelow);
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 0);
    // sliderMoved comes only from dragging, so SetPos shows no tip.
    connect(this, &QSlider::sliderMoved, this, &CXSliderCtrl::ShowValueTip);
}

void CXSliderCtrl::SetBackgroundBitmap(int nId)
{
    m_brBackground = BitmapBrush(nId);
    // An empty brush is recorded as 0, which makes paintEvent skip the tiling.
    m_nBackgroundId = m_brBackground.style() == Qt::NoBrush ? 0 : nId;
    update();
}

void CXSliderCtrl::SetRange(int nMin, int nMax, bool bRedraw)
{
    setRange(nMin, nMax);
    if (bRedraw)
        update();
}

void CXSliderCtrl::ShowValueTip(int nValue)
{
    QToolTip::showText(mapToGlobal(QPoint(width() / 2, 0)), QString::number(nValue), this);
}

void CXSliderCtrl::paintEvent(QPaintEvent* pEvent)
{
    if (m_nBackgroundId != 0)
        PaintParentTiling(*this, m_brBackground);
    QSlider::paintEvent(pEvent);
}
