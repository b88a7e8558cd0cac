#pragma once
// The toolbar's page box: a borderless one-line field over the toolbar's
// tiled background.

#include <QBrush>
#include <QLineEdit>

class CXEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CXEdit(QWidget* pParent = nullptr);

    // Tiles the bitmap behind the text; 0 removes it.
    void SetBackgroundBitmap(int nId);
    void SetWindowText(const QString& strText) { setText(strText); }
    QString GetWindowText() const { return text(); }

    int m_nBackgroundId = 0;
    QBrush m_brBackground;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
