#include "shell/aboutdlg.h"

#include "widgets/resource.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {
// 334 x 216 dialog units of an 8-point dialog font.
constexpr int kWidth = 500;
constexpr int kHeight = 350;
} // namespace

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    m_pPicture = new QLabel(this);
    m_pPicture->setGeometry(0, 0, kWidth, kHeight);
    m_pPicture->setPixmap(QPixmap(BitmapPath(IDB_ABOUT)));
    // The picture does not take clicks: they reach the dialog and close it.
    m_pPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CAboutDlg::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        accept();
        return;
    }
    QDialog::mouseReleaseEvent(pEvent);
}

void CAboutDlg::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(pEvent); // Esc rejects
}
