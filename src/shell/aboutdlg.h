#pragma once
// The about box: one picture in a borderless window. A release of the left
// mouse button anywhere on it or Enter closes it as accepted, Esc as
// cancelled.

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

    QLabel* Picture() const { return m_pPicture; }

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QLabel* m_pPicture = nullptr;
};
