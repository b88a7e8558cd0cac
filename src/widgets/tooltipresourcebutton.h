#pragma once
// A button painted from a strip of four equal images side by side:
// 0 normal, 1 pressed, 2 under the mouse, 3 disabled.

#include "widgets/tooltipbutton.h"

#include <QPixmap>
#include <QSize>

class QTimer;

class CToolTipResourceButton : public CToolTipButton {
    Q_OBJECT
public:
    explicit CToolTipResourceButton(QWidget* pParent = nullptr);

    // Loads the strip (a bitmap id, or a picture) and makes the button the
    // size of one image, keeping its position. A strip that cannot be
    // loaded leaves the button without a picture.
    void LoadStateBitmap(int nId);
    void LoadStatePixmap(const QPixmap& strip);

    // The image the button shows now: 3 when disabled, else 1 while pressed,
    // else 2 while hovered, else 0.
    int CurrentImage() const;

    QPixmap m_bmStrip;
    QSize m_sizeImage{0, 0};
    bool m_bHover = false;
    bool m_bTracking = false;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void OnMouseHover();
    void OnMouseLeave();

    QTimer* m_pHoverTimer = nullptr;
};
