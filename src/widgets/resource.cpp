/*
 * Maps numeric ids to picture paths and command texts, and paints brushes made from those
 * pictures. BitmapBrush finds its file through BitmapPath; an id without an entry yields an empty
 * value instead of an error.
 */
#include "widgets/resource.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtGlobal>

QString BitmapPath(int nId)
{
    switch (nId) {
    case IDR_MAINFRAME:
        return QStringLiteral(":/res/book.png");
    case IDI_SMALL:
        return QStringLiteral(":/res/book16.png");
    case IDB_BOOK_OPEN:
        return QStringLiteral(":/res/book_open.png");
    case IDB_BOOK_CLOSED:
        return QStringLiteral(":/res/book_closed.png");
    case IDB_ABOUT:
        return QStringLiteral(":/res/about.png");
    case IDB_TOOLBAR_BACKGROUND:
        return QStringLiteral(":/res/toolbar_bg.png");
    case IDB_TOOLBAR_NORMAL:
        return QStringLiteral(":/res/toolbar_normal.png");
    case IDB_TOOLBAR_DISABLED:
        return QStringLiteral(":/res/toolbar_disabled.png");
    case IDB_TOOLBAR_HOT:
        return QStringLiteral(":/res/toolbar_hot.png");
    case IDB_PREV_PAGE:
        return QStringLiteral(":/res/prev_page.png");
    case IDB_NEXT_PAGE:
        return QStringLiteral(":/res/next_page.png");
    default:
        return {};
    }
}

QBrush BitmapBrush(int nId)
{
    const QString strPath = BitmapPath(nId);
    if (strPath.isEmpty())
        return {};
    const QPixmap pixmap(strPath);
    // A default QBrush has the style Qt::NoBrush, so filling with it paints nothing.
    return pixmap.isNull() ? QBrush() : QBrush(pixmap);
}

// Qt allows a painter on a widget only while it handles its paint event, so call this from there.
void PaintParentTiling(QWidget& widget, const QBrush& brush)
{
    QPainter painter(&widget);
    // The origin is in the widget's own coordinates. A child at (10, 40) gets the origin (-10,
    // -40), so its top left pixel shows the pattern's point (10, 40), as the parent would there.
    painter.setBrushOrigin(-widget.pos());
    painter.fillRect(widget.rect(), brush);
}

// Each text holds exactly one line feed, between prompt and tooltip; where both are the same the
// words are written twice.
QString CommandString(int nId)
{
    switch (nId) {
    case ID_SELECT_ALL:
        return QStringLiteral("すべて選択\nすべて選択");
    case ID_EDIT_COPY:
        return QStringLiteral("選択されたファイルをクリップボードにコピー\nコピー");
    case ID_PRINT:
        return QStringLiteral("印刷\n印刷");
    case ID_PREV_VOLUME:
        return QStringLiteral("上の巻へ\n上の巻へ");
    case ID_PREV_PAGE:
        return QStringLiteral("上の頁へ\n上の頁");
    case ID_NEXT_PAGE:
        return QStringLiteral("次の頁へ\n次の頁");
    case ID_NEXT_VOLUME:
        return QStringLiteral("次の巻へ\n次の巻へ");
    case ID_PREV_RESULT:
        return QStringLiteral("上の検索結果\n上の検索結果");
    case ID_NEXT_RESULT:
        return QStringLiteral("次の検索結果\n次の検索結果");
    case ID_APP_ABOUT:
        return QStringLiteral("このソフトについてのバージョン、ヘルプ\n情報");
    default:
        return {};
    }
}

void InitWidgetResources()
{
    // The macro declares a function at its place of use, so it must stay outside any namespace.
    Q_INIT_RESOURCE(nadr);
}
