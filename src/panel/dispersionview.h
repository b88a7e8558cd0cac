#pragma once
// The dispersion plot drawn on screen with the layout of its SVG picture
// (stats/dispersionsvg.h): a row per keyword with its hits, the sections'
// starts, and the hits per 10 000 characters as bars. A click on a row
// asks for the page of the hit nearest to it.

#include "stats/dispersion.h"

#include <QWidget>

#include <cstdint>

class CDispersionView : public QWidget {
    Q_OBJECT
public:
    explicit CDispersionView(QWidget* pParent = nullptr);

    void SetPlot(nadr::Dispersion plot);
    const nadr::Dispersion& Plot() const { return m_plot; }
    // The picture at its own size, for saving as PNG.
    QImage Render() const;

    QSize sizeHint() const override;

signals:
    // Open document nDoc with the hit of keyword nKeyword at nPosition.
    void markActivated(std::uint32_t nDoc, quint64 nKeyword, std::uint32_t nPosition);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    void Draw(QPainter& painter) const;

    nadr::Dispersion m_plot;
};
