#include "panel/htmlctrl.h"

#include <QFont>

CHtmlCtrl::CHtmlCtrl(QWidget* pParent) : QLineEdit(pParent) {}

bool CHtmlCtrl::CreateInPlaceOf(int nId, QWidget* pParent)
{
    if (!pParent)
        return false;
    QWidget* pPlaceholder = pParent->findChild<QWidget*>(QString::number(nId), Qt::FindDirectChildrenOnly);
    if (!pPlaceholder || pPlaceholder == this)
        return false;
    const QRect rc = pPlaceholder->geometry();
    delete pPlaceholder;
    setParent(pParent);
    setObjectName(QString::number(nId));
    setGeometry(rc);
    show();
    return true;
}

QStringList CHtmlCtrl::FontFamilies()
{
    // The page asked for a font with the extension planes; the others stand
    // in where it is not installed, serif forms first, as in printed texts.
    return {QStringLiteral("Simsun (Founder Extended)"), QStringLiteral("SimSun-ExtB"),
            QStringLiteral("Noto Serif CJK TC"),         QStringLiteral("Noto Serif CJK JP"),
            QStringLiteral("AR PL UMing TW"),            QStringLiteral("Noto Sans CJK TC"),
            QStringLiteral("HanaMinA"),                  QStringLiteral("HanaMinB")};
}

void CHtmlCtrl::LoadKeywordPage()
{
    QFont font;
    font.setFamilies(FontFamilies());
    font.setPixelSize(kFontPixels);
    setFont(font);
    setFixedHeight(kFieldHeight);
    setFrame(true);
    // Dark text on white: grey on the panel's beige was hard to read.
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; }"));
    m_bPageLoaded = true;
}
