/*
 * Builds a toolbar from a list of command ids and gives its buttons images whose key-coloured
 * pixels are overwritten with the background behind them. LoadToolBar fills m_vecLayout and
 * m_vecItems in step, so one index serves both. LoadImages bakes the background into the icons, so
 * the layout, image size and background must be set before it; a later change to one of them does
 * not alter icons already made. paintEvent then tiles the same background under the buttons.
 */
#include "shell/xtoolbar.h"

#include "widgets/resource.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>

namespace {

QImage LoadBitmap(int nId)
{
    const QString strPath = BitmapPath(nId);
    if (strPath.isEmpty())
        return {};
    return QImage(strPath).convertToFormat(QImage::Format_RGB888);
}

} // namespace

CXToolBar::CXToolBar(QWidget* pParent) : QToolBar(pParent) { }

bool CXToolBar::LoadToolBar(const std::vector<int>& vecLayout, const ActionSource& actions)
{
    // Returns before clear(), so an empty list leaves the present buttons alone.
    if (vecLayout.empty())
        return false;
    clear();
    m_vecItems.clear();
    m_vecLayout = vecLayout;
    for (int nId : vecLayout) {
        if (nId == 0) {
            // Separators are stored too, which keeps m_vecItems aligned with the layout.
            m_vecItems.append(addSeparator());
            continue;
        }
        QAction* pAction = actions ? actions(nId) : nullptr;
        if (!pAction) {
            // A placeholder: a button that sends nothing until a control takes its place.
            pAction = new QAction(this);
            pAction->setEnabled(false);
        }
        pAction->setProperty("commandId", nId);
        // Keeps what follows the first line break: "Open a file\nOpen" gives "Open". Text without
        // a break gives an empty string, and the action keeps its own tooltip.
        const QString strTip = CommandString(nId).section(QLatin1Char('\n'), 1);
        if (!strTip.isEmpty())
            pAction->setToolTip(strTip);
        addAction(pAction);
        m_vecItems.append(pAction);
    }
    return true;
}

void CXToolBar::SetImageSize(int nWidth, int nHeight)
{
    m_nImageWidth = nWidth;
    m_nImageHeight = nHeight;
    setIconSize(QSize(nWidth, nHeight));
}

void CXToolBar::SetBackgroundBitmap(int nId)
{
    SetBackgroundImage(nId ? LoadBitmap(nId) : QImage(), nId);
}

void CXToolBar::SetBackgroundImage(const QImage& image, int nId)
{
    m_imgBackground = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB888);
    // A null image forces the id to 0 whatever was passed, since 0 is what paintEvent and
    // LoadImages test for "no background".
    m_nBackgroundId = m_imgBackground.isNull() ? 0 : nId;
    m_brBackground = m_imgBackground.isNull() ? QBrush() : QBrush(QPixmap::fromImage(m_imgBackground));
    update();
}

bool CXToolBar::LoadImages(int nCount, QColor crTransparent, int nNormalId, int nDisabledId, int nHotId)
{
    return LoadImages(nCount, crTransparent, LoadBitmap(nNormalId), LoadBitmap(nDisabledId), LoadBitmap(nHotId));
}

void CXToolBar::ReplaceTransparent(QImage& strip, const QImage& background, const std::vector<int>& vecLayout,
                                   int nImageWidth, int nImageHeight, QColor crTransparent, QColor crFace)
{
    if (strip.isNull() || nImageWidth <= 0)
        return;
    strip = strip.convertToFormat(QImage::Format_RGB888);
    // The division drops an incomplete image at the right end of the strip.
    const int nImages = strip.width() / nImageWidth;
    const QRgb key = crTransparent.rgb();
    int x0 = 3;
    int nImage = 0;
    // x0 follows the button positions. For the layout {5, 0, 7} with 24-pixel images, the first
    // button starts at 3, the next place is 3 + 31 = 34, and the separator moves the second button
    // to 40.
    for (int nId : vecLayout) {
        if (nId == 0) {
            x0 += 6;
            continue;
        }
        if (nImage < nImages) {
            for (int r = 0; r < qMin(nImageHeight, strip.height()); ++r) {
                // The bitmaps are addressed bottom-up: image row k from the
                // bottom sits on background row k + 4 from the bottom.
                const int k = nImageHeight - 1 - r;
                const int yBg = background.height() - 1 - (k + 4);
                for (int j = 0; j < nImageWidth; ++j) {
                    const int x = nImage * nImageWidth + j;
                    // The mask leaves out the alpha byte, so only red, green and blue are
                    // compared.
                    if ((strip.pixel(x, r) & 0xffffff) != (key & 0xffffff))
                        continue;
                    const int xBg = x0 + j;
                    const bool bInside = !background.isNull() && xBg >= 0 && xBg < background.width() && yBg >= 0 &&
                                         yBg < background.height();
                    strip.setPixel(x, r, bInside ? background.pixel(xBg, yBg) : crFace.rgb());
                }
            }
        }
        x0 += nImageWidth + 7;
        ++nImage;
    }
}

// The strips are taken by value because ReplaceTransparent changes their pixels; the caller's
// images stay as they were.
bool CXToolBar::LoadImages(int nCount, QColor crTransparent, QImage normal, QImage disabled, QImage hot)
{
    if (nCount <= 0 || normal.isNull())
        return false;
    m_nImageCount = nCount;
    QImage* strips[3] = {&normal, &disabled, &hot};
    QList<QImage>* lists[3] = {&m_ilNormal, &m_ilDisabled, &m_ilHot};
    const QColor crFace = palette().color(QPalette::Button);
    for (int s = 0; s < 3; ++s) {
        // Cleared even when the strip is missing, so that no images from an earlier load remain in
        // use.
        lists[s]->clear();
        if (strips[s]->isNull())
            continue;
        if (m_nBackgroundId != 0)
            ReplaceTransparent(*strips[s], m_imgBackground, m_vecLayout, m_nImageWidth, m_nImageHeight, crTransparent,
                               crFace);
        // Takes whole images only: a strip 100 pixels wide with 24-pixel images gives four, and
        // the last 4 pixels are ignored.
        for (int i = 0; i * m_nImageWidth + m_nImageWidth <= strips[s]->width(); ++i)
            lists[s]->append(strips[s]->copy(i * m_nImageWidth, 0, m_nImageWidth, m_nImageHeight));
    }
    // Counts buttons only, while i also counts separators: in {5, 0, 7} the entry 7 has i = 2 but
    // takes image 1.
    int nImage = 0;
    for (int i = 0; i < int(m_vecLayout.size()); ++i) {
        if (m_vecLayout[i] == 0)
            continue;
        QAction* pAction = m_vecItems.value(i);
        if (pAction && nImage < m_ilNormal.size()) {
            QIcon icon;
            icon.addPixmap(QPixmap::fromImage(m_ilNormal[nImage]), QIcon::Normal);
            // Without a disabled image QIcon derives one from the normal image.
            if (nImage < m_ilDisabled.size())
                icon.addPixmap(QPixmap::fromImage(m_ilDisabled[nImage]), QIcon::Disabled);
            if (nImage < m_ilHot.size())
                icon.addPixmap(QPixmap::fromImage(m_ilHot[nImage]), QIcon::Active);
            pAction->setIcon(icon);
            // The image may have the toolbar's background baked in, which would not fit a menu
            // showing the same action.
            pAction->setIconVisibleInMenu(false);
        }
        ++nImage;
    }
    return true;
}

// Returns the first match, so 0 finds the first separator; ButtonFor therefore rules out 0 itself.
int CXToolBar::CommandToIndex(int nId) const
{
    for (int i = 0; i < int(m_vecLayout.size()); ++i)
        if (m_vecLayout[i] == nId)
            return i;
    return -1;
}

QWidget* CXToolBar::ButtonFor(int nId) const
{
    const int nIndex = CommandToIndex(nId);
    if (nIndex < 0 || nId == 0)
        return nullptr;
    // The cast gives null when the item is shown by a widget other than a QToolButton.
    return qobject_cast<QToolButton*>(widgetForAction(m_vecItems.value(nIndex)));
}

void CXToolBar::paintEvent(QPaintEvent* pEvent)
{
    if (m_nBackgroundId == 0) {
        QToolBar::paintEvent(pEvent);
        return;
    }
    // The base class is not called here, as its drawing could cover the tiles. The buttons are
    // child widgets and paint themselves, but the drag handle of a movable toolbar has to be drawn
    // by hand below.
    QPainter painter(this);
    painter.fillRect(rect(), m_brBackground);
    QStyleOptionToolBar opt;
    initStyleOption(&opt);
    if (opt.features & QStyleOptionToolBar::Movable) {
        opt.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &opt, this);
        if (opt.rect.isValid())
            style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, &painter, this);
    }
}
