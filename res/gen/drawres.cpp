// Draws every picture of the desktop program into a folder:
//   toolbar_bg.png        600 x 47   tiled toolbar background (bitmap 171)
//   toolbar_normal.png    400 x 40   ten button images, enabled (172)
//   toolbar_disabled.png  400 x 40   the same, disabled (173)
//   toolbar_hot.png       400 x 40   the same, under the mouse (174)
//   about.png             500 x 350  picture of the about box (168)
//   prev_page.png         128 x 32   "<" button strip: normal, pressed, hover, disabled (184)
//   next_page.png         128 x 32   ">" button strip (185)
//   book.png / book16.png            frame icon, large and small (icon groups 128, 143)
//   hicolor/NxN/apps/nadr.png        the same icon in the desktop's icon theme sizes
//   book_closed.png       20 x 20    contents tree, an item (bitmap 160)
//   book_open.png         20 x 20    contents tree, the selected item (bitmap 159)
//   splash/frame_NN.png              frames of the splash animation (made into main.gif by make.sh)
//
// Button images keep magenta (255, 0, 255) where the toolbar background must
// show through. Edge pixels of the antialiased pictograms are blended with
// the background row they will sit on (the background is uniform across a
// row), so no pink fringe remains after the toolbar replaces the magenta.
//
// Usage: nadr-drawres OUTDIR

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

constexpr int kBgWidth = 600;
constexpr int kBgHeight = 47;
constexpr int kButton = 40;
// A button image row r lies on background row r + 3 (see CXToolBar).
constexpr int kBgRowOffset = 3;
const QColor kMagenta(255, 0, 255);

QColor BackgroundAt(int y)
{
    // Paper tone, lighter at the top; the last row is a thin rule.
    if (y >= kBgHeight - 1)
        return QColor(0x9c, 0x8f, 0x74);
    const double t = double(y) / (kBgHeight - 2);
    const QColor top(0xfb, 0xf7, 0xec), bottom(0xe2, 0xd8, 0xc0);
    return QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                            top.greenF() + (bottom.greenF() - top.greenF()) * t,
                            top.blueF() + (bottom.blueF() - top.blueF()) * t);
}

QImage DrawBackground()
{
    QImage img(kBgWidth, kBgHeight, QImage::Format_RGB888);
    for (int y = 0; y < kBgHeight; ++y)
        for (int x = 0; x < kBgWidth; ++x)
            img.setPixelColor(x, y, BackgroundAt(y));
    return img;
}

enum class State { Normal, Disabled, Hot };

struct Palette {
    QColor ink;     // outlines
    QColor fill;    // main surfaces
    QColor accent;  // arrows, highlights
};

Palette PaletteFor(State state)
{
    switch (state) {
    case State::Normal: return {QColor(0x3b, 0x2f, 0x22), QColor(0xff, 0xfd, 0xf6), QColor(0x2f, 0x5d, 0x8a)};
    case State::Disabled: return {QColor(0xa8, 0xa2, 0x96), QColor(0xf1, 0xee, 0xe6), QColor(0xb9, 0xb4, 0xaa)};
    case State::Hot: return {QColor(0x2a, 0x1c, 0x10), QColor(0xff, 0xff, 0xff), QColor(0xc0, 0x39, 0x2b)};
    }
    return {};
}

void Page(QPainter& p, const Palette& pal, QRectF r)
{
    QPainterPath path;
    const double fold = 6;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(pal.ink, 1.6));
    p.setBrush(pal.fill);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void TextLines(QPainter& p, const Palette& pal, QRectF r, int n)
{
    p.setPen(QPen(pal.ink, 1.4));
    for (int i = 0; i < n; ++i) {
        const double y = r.top() + (i + 0.5) * r.height() / n;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
}

void Triangle(QPainter& p, const Palette& pal, QPointF tip, double w, double h, bool left)
{
    QPainterPath path;
    const double dir = left ? 1 : -1;
    path.moveTo(tip);
    path.lineTo(tip.x() + dir * w, tip.y() - h / 2);
    path.lineTo(tip.x() + dir * w, tip.y() + h / 2);
    path.closeSubpath();
    p.setPen(QPen(pal.ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(pal.accent);
    p.drawPath(path);
}

void Magnifier(QPainter& p, const Palette& pal, QPointF c, double r)
{
    p.setPen(QPen(pal.ink, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
    p.setPen(QPen(pal.ink, 2.0));
    p.setBrush(pal.fill);
    p.drawEllipse(c, r, r);
}

void VerticalArrow(QPainter& p, const Palette& pal, QPointF c, bool up)
{
    QPainterPath path;
    const double d = up ? -1 : 1;
    path.moveTo(c.x(), c.y() + d * 9);
    path.lineTo(c.x() - 7, c.y() + d * 1);
    path.lineTo(c.x() - 2.5, c.y() + d * 1);
    path.lineTo(c.x() - 2.5, c.y() - d * 8);
    path.lineTo(c.x() + 2.5, c.y() - d * 8);
    path.lineTo(c.x() + 2.5, c.y() + d * 1);
    path.lineTo(c.x() + 7, c.y() + d * 1);
    path.closeSubpath();
    p.setPen(QPen(pal.ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(pal.accent);
    p.drawPath(path);
}

// The ten pictograms, in the order of the toolbar's buttons.
void DrawPictogram(QPainter& p, int index, const Palette& pal)
{
    switch (index) {
    case 0: {  // select all: a page inside a dashed selection frame
        Page(p, pal, QRectF(11, 8, 18, 24));
        TextLines(p, pal, QRectF(14, 15, 12, 14), 4);
        QPen dash(pal.accent, 1.6, Qt::DashLine);
        dash.setDashPattern({2.0, 1.5});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6.5, 4.5, 27, 31));
        break;
    }
    case 1:  // copy: two overlapping pages
        Page(p, pal, QRectF(7, 5, 17, 22));
        TextLines(p, pal, QRectF(10, 11, 10, 12), 3);
        Page(p, pal, QRectF(16, 13, 17, 22));
        TextLines(p, pal, QRectF(19, 19, 10, 12), 3);
        break;
    case 2: {  // print: paper coming out of a printer
        p.setPen(QPen(pal.ink, 1.6));
        p.setBrush(pal.fill);
        p.drawRect(QRectF(12, 5, 16, 11));
        QLinearGradient g(0, 15, 0, 29);
        g.setColorAt(0, pal.accent.lighter(150));
        g.setColorAt(1, pal.accent);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(5, 14, 30, 14), 3, 3);
        p.setBrush(pal.fill);
        p.drawRect(QRectF(11, 23, 18, 12));
        TextLines(p, pal, QRectF(14, 26, 12, 8), 2);
        p.setBrush(pal.fill);
        p.drawEllipse(QPointF(30, 18), 1.4, 1.4);
        break;
    }
    case 3:  // previous volume: bar and double triangle pointing left
        p.setPen(QPen(pal.ink, 1.4));
        p.setBrush(pal.accent);
        p.drawRect(QRectF(6, 11, 3.5, 18));
        Triangle(p, pal, QPointF(11, 20), 11, 18, true);
        Triangle(p, pal, QPointF(22, 20), 11, 18, true);
        break;
    case 4:  // previous page: one triangle pointing left
        Triangle(p, pal, QPointF(10, 20), 18, 22, true);
        break;
    case 5:  // next page
        Triangle(p, pal, QPointF(30, 20), 18, 22, false);
        break;
    case 6:  // next volume
        Triangle(p, pal, QPointF(18, 20), 11, 18, false);
        Triangle(p, pal, QPointF(29, 20), 11, 18, false);
        p.setPen(QPen(pal.ink, 1.4));
        p.setBrush(pal.accent);
        p.drawRect(QRectF(30.5, 11, 3.5, 18));
        break;
    case 7:  // previous search result: magnifier and an arrow up
        Magnifier(p, pal, QPointF(14, 14), 7.5);
        VerticalArrow(p, pal, QPointF(29, 22), true);
        break;
    case 8:  // next search result
        Magnifier(p, pal, QPointF(14, 14), 7.5);
        VerticalArrow(p, pal, QPointF(29, 22), false);
        break;
    case 9: {  // about: an "i" in a circle
        p.setPen(QPen(pal.ink, 1.8));
        p.setBrush(pal.accent);
        p.drawEllipse(QPointF(20, 20), 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.fill);
        p.drawEllipse(QPointF(20, 12.5), 2.4, 2.4);
        p.drawRoundedRect(QRectF(17.8, 17, 4.4, 12), 1.5, 1.5);
        break;
    }
    default: break;
    }
}

QImage DrawButtons(State state)
{
    QImage strip(10 * kButton, kButton, QImage::Format_RGB888);
    const Palette pal = PaletteFor(state);
    for (int i = 0; i < 10; ++i) {
        QImage glyph(kButton, kButton, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        {
            QPainter p(&glyph);
            p.setRenderHint(QPainter::Antialiasing);
            DrawPictogram(p, i, pal);
        }
        const QImage straight = glyph.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < kButton; ++y) {
            const QColor bg = BackgroundAt(y + kBgRowOffset);
            for (int x = 0; x < kButton; ++x) {
                const QColor c = straight.pixelColor(x, y);
                QColor out = kMagenta;
                if (c.alpha() > 0) {
                    const double a = c.alphaF();
                    out = QColor::fromRgbF(c.redF() * a + bg.redF() * (1 - a), c.greenF() * a + bg.greenF() * (1 - a),
                                           c.blueF() * a + bg.blueF() * (1 - a));
                    if (out == kMagenta)  // never produce the key colour by accident
                        out = QColor(254, 0, 255);
                }
                strip.setPixelColor(i * kButton + x, y, out);
            }
        }
    }
    return strip;
}

QFont SerifCjk(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Noto Serif CJK JP"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QImage DrawAbout()
{
    QImage img(500, 350, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, 350);
    g.setColorAt(0, QColor(0xfb, 0xf7, 0xec));
    g.setColorAt(1, QColor(0xe6, 0xdc, 0xc4));
    p.fillRect(img.rect(), g);
    // A page of a thread-bound book: frame, column rules and a fish-tail mark.
    p.setPen(QPen(QColor(0x7a, 0x2e, 0x1f), 2));
    p.drawRect(QRectF(24, 24, 452, 302));
    p.setPen(QPen(QColor(0x7a, 0x2e, 0x1f), 1));
    p.drawRect(QRectF(30, 30, 440, 290));
    p.setPen(QPen(QColor(0xc9, 0xa9, 0x8f), 1));
    for (int x = 70; x < 470; x += 40)
        p.drawLine(QPointF(x, 30), QPointF(x, 320));
    // Vertical characters in the right columns.
    p.setPen(QColor(0x2b, 0x21, 0x18));
    p.setFont(SerifCjk(28));
    const QString strColumn = QStringLiteral("讀書百遍");
    for (int i = 0; i < strColumn.size(); ++i)
        p.drawText(QRectF(430, 40 + i * 40, 40, 40), Qt::AlignCenter, strColumn.mid(i, 1));
    const QString strColumn2 = QStringLiteral("義自見");
    for (int i = 0; i < strColumn2.size(); ++i)
        p.drawText(QRectF(390, 80 + i * 40, 40, 40), Qt::AlignCenter, strColumn2.mid(i, 1));
    // Seal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0x2a, 0x1e));
    p.drawRoundedRect(QRectF(322, 230, 58, 58), 6, 6);
    p.setPen(QColor(0xfb, 0xf0, 0xe0));
    p.setFont(SerifCjk(40, true));
    p.drawText(QRectF(322, 230, 58, 58), Qt::AlignCenter, QStringLiteral("書"));
    // Title and version.
    p.setPen(QColor(0x2b, 0x21, 0x18));
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(64);
    title.setItalic(true);
    p.setFont(title);
    p.drawText(QRectF(60, 90, 300, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("book"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(15);
    p.setFont(small);
    p.drawText(QRectF(64, 180, 300, 24), Qt::AlignLeft, QStringLiteral("Version 0.1"));
    p.setFont(SerifCjk(15));
    p.drawText(QRectF(64, 206, 300, 24), Qt::AlignLeft, QStringLiteral("古典籍全文検索・閲覧"));
    p.setPen(QColor(0x6b, 0x5d, 0x4c));
    p.setFont(SerifCjk(12));
    p.drawText(QRectF(64, 290, 250, 20), Qt::AlignLeft, QStringLiteral("クリックで閉じます"));
    return img;
}

// Four 32 x 32 images side by side: normal, pressed, hover, disabled.
QImage DrawPageButtonStrip(bool next)
{
    QImage img(128, 32, QImage::Format_RGB888);
    img.fill(QColor(0xec, 0xe9, 0xd8));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(i * 32 + 2.5, 2.5, 27, 27);
        const bool pressed = i == 1, hover = i == 2, disabled = i == 3;
        QLinearGradient g(cell.topLeft(), cell.bottomLeft());
        QColor top = hover ? QColor(0xff, 0xf3, 0xe0) : QColor(0xfd, 0xfb, 0xf4);
        QColor bottom = hover ? QColor(0xf0, 0xc8, 0x9a) : QColor(0xdc, 0xd3, 0xbd);
        if (pressed)
            std::swap(top, bottom);
        if (disabled) {
            top = QColor(0xf2, 0xf0, 0xea);
            bottom = QColor(0xe4, 0xe1, 0xd8);
        }
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(disabled ? QColor(0xbb, 0xb6, 0xaa) : QColor(0x8a, 0x7a, 0x60), 1));
        p.setBrush(g);
        p.drawRoundedRect(cell, 5, 5);
        const QColor arrow = disabled ? QColor(0xbb, 0xb6, 0xaa) : hover ? QColor(0xc0, 0x39, 0x2b) : QColor(0x3b, 0x2f, 0x22);
        const double dx = pressed ? 1 : 0;
        QPainterPath path;
        const double cx = i * 32 + 16 + dx, cy = 16 + dx;
        if (next) {
            path.moveTo(cx + 6, cy);
            path.lineTo(cx - 4, cy - 8);
            path.lineTo(cx - 4, cy + 8);
        } else {
            path.moveTo(cx - 6, cy);
            path.lineTo(cx + 4, cy - 8);
            path.lineTo(cx + 4, cy + 8);
        }
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(arrow);
        p.drawPath(path);
    }
    return img;
}

QImage DrawIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = size / 48.0;
    p.scale(s, s);
    p.setPen(QPen(QColor(0x5a, 0x1e, 0x14), 2));
    p.setBrush(QColor(0xb8, 0x2a, 0x1e));
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 7, 7);
    p.setPen(QColor(0xfb, 0xf0, 0xe0));
    p.setFont(SerifCjk(30, true));
    p.drawText(QRectF(4, 3, 40, 40), Qt::AlignCenter, QStringLiteral("書"));
    return img;
}

// The splash: characters of a line appear one by one on a paper scroll,
// then the seal is pressed on.
QImage DrawSplashFrame(int frame, int frames)
{
    constexpr int w = 640, h = 400;
    QImage img(w, h, QImage::Format_RGB888);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The same colour as the splash window around it, so the edge does not show.
    p.fillRect(img.rect(), QColor(0x1e, 0x19, 0x14));
    // Scroll unrolling during the first third.
    const double unroll = qMin(1.0, frame / (frames / 3.0));
    const double paperW = 80 + (460 - 80) * unroll;
    const QRectF paper(w / 2.0 - paperW / 2, 70, paperW, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xef, 0xdc));
    p.drawRect(paper);
    p.setBrush(QColor(0x6b, 0x3a, 0x1c));
    p.drawRoundedRect(QRectF(paper.left() - 10, 60, 12, 280), 5, 5);
    p.drawRoundedRect(QRectF(paper.right() - 2, 60, 12, 280), 5, 5);
    // Characters, right to left in vertical columns.
    const QString strText = QStringLiteral("學而時習之不亦說乎");
    const int shown = frame <= frames / 3 ? 0 : qMin<int>(strText.size(), (frame - frames / 3) * strText.size() / (frames / 2));
    p.setFont(SerifCjk(34));
    for (int i = 0; i < shown; ++i) {
        const int col = i / 5, row = i % 5;
        p.setPen(QColor(0x22, 0x1a, 0x12));
        p.drawText(QRectF(w / 2.0 + 120 - col * 60, 85 + row * 46, 50, 46), Qt::AlignCenter, strText.mid(i, 1));
    }
    if (shown == strText.size()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb8, 0x2a, 0x1e));
        p.drawRoundedRect(QRectF(w / 2.0 - 170, 250, 60, 60), 6, 6);
        p.setPen(QColor(0xfb, 0xf0, 0xe0));
        p.setFont(SerifCjk(40, true));
        p.drawText(QRectF(w / 2.0 - 170, 250, 60, 60), Qt::AlignCenter, QStringLiteral("書"));
    }
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(22);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(0xe8, 0xdc, 0xc0, int(255 * unroll)));
    p.drawText(QRectF(0, 350, w, 40), Qt::AlignCenter, QStringLiteral("book"));
    return img;
}

// The contents tree's pictures: a bound book seen from the front, or the
// same book lying open.
QImage DrawTreeBook(bool open)
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x4a, 0x2c, 0x1a);
    if (!open) {
        // Cover with the stitched spine on the right, as a string-bound book.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x2f, 0x5d, 0x8a));
        p.drawRect(QRectF(3.5, 2.5, 13, 15));
        p.setBrush(QColor(0xf6, 0xef, 0xdc));
        p.drawRect(QRectF(6.5, 4.5, 4, 9));  // title slip
        p.setPen(QPen(QColor(0xf6, 0xef, 0xdc), 1));
        for (double y : {4.5, 8.5, 12.5, 15.5})
            p.drawLine(QPointF(14.5, y), QPointF(16.5, y));
    } else {
        // Two pages spread from the middle, with lines of text.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xff, 0xfd, 0xf6));
        QPainterPath left;
        left.moveTo(10, 5);
        left.cubicTo(7, 3.5, 4, 3.5, 1.5, 4.5);
        left.lineTo(1.5, 16.5);
        left.cubicTo(4, 15.5, 7, 15.5, 10, 17);
        left.closeSubpath();
        QPainterPath right;
        right.moveTo(10, 5);
        right.cubicTo(13, 3.5, 16, 3.5, 18.5, 4.5);
        right.lineTo(18.5, 16.5);
        right.cubicTo(16, 15.5, 13, 15.5, 10, 17);
        right.closeSubpath();
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1));
        for (double x : {4.5, 7.0, 13.0, 15.5})
            p.drawLine(QPointF(x, 7), QPointF(x, 14));
    }
    return img;
}

bool Save(const QImage& img, const QString& strPath)
{
    if (!img.save(strPath)) {
        std::fprintf(stderr, "nadr-drawres: cannot write %s\n", qPrintable(strPath));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: nadr-drawres OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("splash"));
    bool ok = Save(DrawBackground(), out.filePath(QStringLiteral("toolbar_bg.png")));
    ok = Save(DrawButtons(State::Normal), out.filePath(QStringLiteral("toolbar_normal.png"))) && ok;
    ok = Save(DrawButtons(State::Disabled), out.filePath(QStringLiteral("toolbar_disabled.png"))) && ok;
    ok = Save(DrawButtons(State::Hot), out.filePath(QStringLiteral("toolbar_hot.png"))) && ok;
    ok = Save(DrawAbout(), out.filePath(QStringLiteral("about.png"))) && ok;
    ok = Save(DrawPageButtonStrip(false), out.filePath(QStringLiteral("prev_page.png"))) && ok;
    ok = Save(DrawPageButtonStrip(true), out.filePath(QStringLiteral("next_page.png"))) && ok;
    ok = Save(DrawIcon(48), out.filePath(QStringLiteral("book.png"))) && ok;
    ok = Save(DrawIcon(16), out.filePath(QStringLiteral("book16.png"))) && ok;
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString strDir = QStringLiteral("hicolor/%1x%1/apps").arg(nSize);
        out.mkpath(strDir);
        ok = Save(DrawIcon(nSize), out.filePath(strDir + QStringLiteral("/nadr.png"))) && ok;
    }
    ok = Save(DrawTreeBook(false), out.filePath(QStringLiteral("book_closed.png"))) && ok;
    ok = Save(DrawTreeBook(true), out.filePath(QStringLiteral("book_open.png"))) && ok;
    constexpr int kFrames = 24;
    for (int i = 0; i < kFrames; ++i)
        ok = Save(DrawSplashFrame(i, kFrames), out.filePath(QStringLiteral("splash/frame_%1.png").arg(i, 2, 10, QLatin1Char('0')))) && ok;
    return ok ? 0 : 1;
}
