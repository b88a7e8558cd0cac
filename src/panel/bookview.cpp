#include "panel/bookview.h"

#include <QUrl>

CBookView::CBookView(QWidget* pParent) : QWebEngineView(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    load(QUrl(QStringLiteral("about:blank")));
}

void CBookView::OnFilePrint()
{
}
