#pragma once
// The toolbar's page slider: tick marks, a tooltip with the value while it
// is dragged, and the toolbar's tiled background behind it.

#include <QBrush>
#include <QSlider>

class CXSliderCtrl : public QSlider {
    Q_OBJECT
public:
    explicit CXSliderCtrl(QWidget* pParent = nullptr);

    // Tiles the bitmap behind the slider; 0 removes it.
    void SetBackgroundBitmap(int nId);
    void SetRange(int nMin, int nMax, bool bRedraw = true);
    void SetPos(int nPos) { setValue(nPos); }
    int GetPos() const { return value(); }

    int m_nBackgroundId = 0;
    QBrush m_brBackground;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ShowValueTip(int nValue);
};
