#include "shell/xedit.h"

#include "widgets/resource.h"

#include <QApplication>
#include <QPixmap>

CXEdit::CXEdit(QWidget* pParent) : QLineEdit(pParent) { }

void CXEdit::SetBackgroundBitmap(int nId)
{
    m_brBackground = BitmapBrush(nId);
    m_nBackgroundId = m_brBackground.style() == Qt::NoBrush ? 0 : nId;
    // With a background the field paints no base of its own: the text sits
    // on the bitmap, as a transparent background mode would leave it.
    QPalette pal = palette();
    pal.setBrush(QPalette::Base,
                 m_nBackgroundId ? QBrush(Qt::transparent) : QApplication::palette(this).brush(QPalette::Base));
    setPalette(pal);
    update();
}

void CXEdit::paintEvent(QPaintEvent* pEvent)
{
    if (m_nBackgroundId != 0)
        PaintParentTiling(*this, m_brBackground);
    QLineEdit::paintEvent(pEvent);
}
