#include "panel/leftform.h"

CLeftForm::CLeftForm(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xec, 0xe9, 0xd8));
    setPalette(pal);
}
