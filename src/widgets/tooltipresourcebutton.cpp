/*
 * Paints the button from its strip and follows the mouse to choose the image. The first move while
 * m_bTracking is false starts a one-shot timer, whose timeout sets m_bHover; leaving stops the
 * timer and clears both flags. CurrentImage reads the hover flag only at paint time, so each
 * change of it is followed by update().
 */
#include "widgets/tooltipresourcebutton.h"

#include "widgets/resource.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CToolTipResourceButton::CToolTipResourceButton(QWidget* pParent) : CToolTipButton(pParent)
{
    // Moves are reported without a button held, so hovering can be noticed.
    setMouseTracking(true);
    m_pHoverTimer = new QTimer(this);
    m_pHoverTimer->setSingleShot(true);
    m_pHoverTimer->setInterval(1);
    connect(m_pHoverTimer, &QTimer::timeout, this, &CToolTipResourceButton::OnMouseHover);
}

void CToolTipResourceButton::LoadStateBitmap(int nId)
{
    LoadStatePixmap(QPixmap(BitmapPath(nId)));
}

void CToolTipResourceButton::LoadStatePixmap(const QPixmap& strip)
{
    m_bmStrip = strip;
    // Integer division: a strip 90 wide gives images 22 wide, and image 3 covers columns 66 to 87,
    // so the last two are never drawn.
    m_sizeImage = QSize(strip.width() / 4, strip.height());
    if (!strip.isNull())
        setFixedSize(m_sizeImage);
    update();
}

int CToolTipResourceButton::CurrentImage() const
{
    if (!isEnabled())
        return 3;
    if (isDown())
        return 1;
    if (m_bHover)
        return 2;
    return 0;
}

void CToolTipResourceButton::paintEvent(QPaintEvent* /*pEvent*/)
{
    if (m_bmStrip.isNull())
        return;
    QPainter painter(this);
    const int nImage = CurrentImage();
    painter.drawPixmap(QPoint(0, 0), m_bmStrip,
                       QRect(nImage * m_sizeImage.width(), 0, m_sizeImage.width(), m_sizeImage.height()));
}

void CToolTipResourceButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!m_bTracking) {
        // Leave and hover are reported from now on; hover after 1 ms.
        m_bTracking = true;
        m_pHoverTimer->start();
    }
    CToolTipButton::mouseMoveEvent(pEvent);
}

void CToolTipResourceButton::leaveEvent(QEvent* pEvent)
{
    if (m_bTracking || m_bHover)
        OnMouseLeave();
    CToolTipButton::leaveEvent(pEvent);
}

void CToolTipResourceButton::OnMouseHover()
{
    m_bHover = true;
    update();
}

void CToolTipResourceButton::OnMouseLeave()
{
    // Without the stop, a leave within the 1 ms would be followed by OnMouseHover, and the button
    // would look hovered with the mouse gone.
    m_pHoverTimer->stop();
    m_bTracking = false;
    m_bHover = false;
    update();
}
