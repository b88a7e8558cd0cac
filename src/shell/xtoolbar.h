#pragma once
// A toolbar with 24-bit button images (normal, disabled, hot) over a tiled
// background bitmap. The images carry no mask: their magenta pixels are
// replaced by the part of the background that lies behind each button.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QList>
#include <QToolBar>

#include <functional>
#include <vector>

class QAction;

class CXToolBar : public QToolBar {
    Q_OBJECT
public:
    // Gives the action of a command id; may return null for an id without one.
    using ActionSource = std::function<QAction*(int nId)>;

    explicit CXToolBar(QWidget* pParent = nullptr);

    // Lays the toolbar out from a list of command ids, 0 for a separator.
    // Every id becomes a button (the placeholder ids too, until replaced).
    // Returns false for an empty layout.
    bool LoadToolBar(const std::vector<int>& vecLayout, const ActionSource& actions);

    // Must be called before LoadImages.
    void SetImageSize(int nWidth, int nHeight);
    // Tiles the bitmap (a resource id, or an image) behind the buttons;
    // 0 or a null image removes the background.
    void SetBackgroundBitmap(int nId);
    void SetBackgroundImage(const QImage& image, int nId = -1);

    // Cuts the three strips into nCount images each, replaces the pixels of
    // colour crTransparent by the background behind each button, and gives
    // every button its normal, disabled and hot image. Buttons beyond the
    // last image keep none. Returns false when nCount is 0 or the normal
    // strip is missing.
    bool LoadImages(int nCount, QColor crTransparent, int nNormalId, int nDisabledId, int nHotId);
    bool LoadImages(int nCount, QColor crTransparent, QImage normal, QImage disabled, QImage hot);

    // Replaces, in a strip laid out like this toolbar's buttons, every pixel
    // of crTransparent by the background pixel behind it: button i (counted
    // without separators) starts at x0 = 3 + 6 per separator before it +
    // (image width + 7) per button before it; image row r sits on background
    // row (background height - image height - 4 + r), i.e. r + 3 for the
    // 47-pixel background and 40-pixel images. Background pixels outside the
    // bitmap are replaced by crFace.
    static void ReplaceTransparent(QImage& strip, const QImage& background, const std::vector<int>& vecLayout,
                                   int nImageWidth, int nImageHeight, QColor crTransparent, QColor crFace);

    // Toolbar position of the item with this command id, or -1.
    int CommandToIndex(int nId) const;
    // The command ids in layout order, 0 for separators.
    const std::vector<int>& Layout() const { return m_vecLayout; }
    // The button of command nId, or null (separators, replaced placeholders).
    QWidget* ButtonFor(int nId) const;

    QList<QImage> m_ilNormal;
    QList<QImage> m_ilDisabled;
    QList<QImage> m_ilHot;
    int m_nImageCount = 0;
    int m_nImageWidth = 24;
    int m_nImageHeight = 24;
    int m_nBackgroundId = 0;
    QImage m_imgBackground;
    QBrush m_brBackground;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

    std::vector<int> m_vecLayout;
    QList<QAction*> m_vecItems; // one per layout entry
};
