/*
 * A line edit for keywords with a button for finding a character by its radical. One QAction
 * serves both the button and the context menu, and triggering it emits charFinderRequested.
 * CreateInPlaceOf moves the field into its parent in place of a placeholder, and LoadKeywordPage
 * then sets font, height and colours; HasDocument stays false until that has run.
 */
#include "panel/htmlctrl.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// The finder's button: 部 drawn in the field's fonts.
QIcon FinderIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap is uninitialised; the transparent fill leaves just the character visible on the
    // field.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setFamilies(CHtmlCtrl::FontFamilies());
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(QColor(0x55, 0x44, 0x22));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("部"));
    return QIcon(pixmap);
}

} // namespace

CHtmlCtrl::CHtmlCtrl(QWidget* pParent) : QLineEdit(pParent)
{
    m_pFinderAction = new QAction(FinderIcon(), QStringLiteral("部首から字を探す(&K)..."), this);
    m_pFinderAction->setObjectName(QStringLiteral("KeywordCharFinder"));
    m_pFinderAction->setToolTip(QStringLiteral("部首から字を探す"));
    addAction(m_pFinderAction, QLineEdit::TrailingPosition);
    connect(m_pFinderAction, &QAction::triggered, this, &CHtmlCtrl::charFinderRequested);
}

void CHtmlCtrl::InsertAtCursor(const QString& strText)
{
    insert(strText);
    setFocus(Qt::OtherFocusReason);
}

void CHtmlCtrl::contextMenuEvent(QContextMenuEvent* pEvent)
{
    QMenu* pMenu = createStandardContextMenu();
    // The caller owns the standard menu, and popup returns at once, so the menu has to delete
    // itself when it closes. The finder action belongs to the field and survives it.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->addSeparator();
    pMenu->addAction(m_pFinderAction);
    pMenu->popup(pEvent->globalPos());
}

bool CHtmlCtrl::CreateInPlaceOf(int nId, QWidget* pParent)
{
    if (!pParent)
        return false;
    QWidget* pPlaceholder = pParent->findChild<QWidget*>(QString::number(nId), Qt::FindDirectChildrenOnly);
    // After a first success the field itself carries this id, so a second call would find it; the
    // comparison keeps it from deleting itself.
    if (!pPlaceholder || pPlaceholder == this)
        return false;
    // The rectangle is read while the placeholder still exists. Deleting that before the field
    // takes its name keeps the id unique among the parent's children.
    const QRect rc = pPlaceholder->geometry();
    delete pPlaceholder;
    setParent(pParent);
    setObjectName(QString::number(nId));
    setGeometry(rc);
    // setParent hides a widget, so the field has to be shown again.
    show();
    return true;
}

QStringList CHtmlCtrl::FontFamilies()
{
    // The page asked for a font with the extension planes; the others stand
    // in where it is not installed, serif forms first, as in printed texts.
    return {QStringLiteral("Simsun (Founder Extended)"),
            QStringLiteral("SimSun-ExtB"),
            QStringLiteral("Noto Serif CJK TC"),
            QStringLiteral("Noto Serif CJK JP"),
            QStringLiteral("AR PL UMing TW"),
            QStringLiteral("Noto Sans CJK TC"),
            QStringLiteral("HanaMinA"),
            QStringLiteral("HanaMinB")};
}

void CHtmlCtrl::LoadKeywordPage()
{
    QFont font;
    font.setFamilies(FontFamilies());
    font.setPixelSize(kFontPixels);
    setFont(font);
    // LayoutControls passes the same constant to setGeometry; a different height there would be
    // overruled by this fixed one.
    setFixedHeight(kFieldHeight);
    setFrame(true);
    // Dark text on white: grey on the panel's beige was hard to read.
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; }"));
    setToolTip(SyntaxToolTip());
    // Until this is set, CLeftForm::OnSearch takes the keyword as empty.
    m_bPageLoaded = true;
}

QString CHtmlCtrl::SyntaxToolTip()
{
    return QStringLiteral("<table>"
                          "<tr><td>明月 春風</td><td>両方（and）・どちらか（or）</td></tr>"
                          "<tr><td>明?月</td><td>任意の一字</td></tr>"
                          "<tr><td>春*秋</td><td>300字までの隔たり</td></tr>"
                          "<tr><td>明月 -故鄉</td><td>故鄉のある頁を除く</td></tr>"
                          "<tr><td>舍利-舍利弗</td><td>舍利弗の一部でない舍利</td></tr>"
                          "<tr><td>明月 NEAR/5 風</td><td>間が5字以内（NEAR だけなら10字）</td></tr>"
                          "<tr><td>U+9F09</td><td>その符号の字</td></tr>"
                          "</table>"
                          "句読点と割り込んだ注は語の途中でも読み飛ばします。");
}
