#pragma once

#include "ui/composer/ComposerActivity.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QPainter;

// The pixels of the composer's outer border, drawn with QPainter into one image and shown through
// a handful of scene graph nodes that cover only the ring: four corner squares and four edge
// strips. A new angle repaints the ring once, and the scene graph redraws those bands alone, not
// the card under them (the software renderer repaints whole node rectangles).
//
// Forms: disabled, a faint still line inside the edge; still (at rest, Reduce Motion or Reduce
// Transparency), a left-to-right gradient inside the edge; otherwise the sweep, a conical
// gradient stroked along the edge, under a wider faint stroke of the same gradient ahead by 18°
// in the states that glow.
class ComposerBorderRing : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(ComposerBorderStateNamespace::ComposerBorderState borderState READ borderState WRITE setBorderState NOTIFY borderStateChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY stillChanged)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY angleChanged)

public:
    // One stroke of the outline, inset from the item's edge (the path runs `inset` inside it).
    struct Stroke {
        QBrush brush;
        double width = 1;
        double inset = 0;
        double opacity = 1;
    };

    explicit ComposerBorderRing(QQuickItem* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    ComposerBorderState borderState() const { return m_state; }
    void setBorderState(ComposerBorderState state);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool still() const { return m_still; }
    void setStill(bool still);
    double angle() const { return m_angle; }
    void setAngle(double angle);

    // What one frame strokes, back to front, for an item of `size`.
    static QList<Stroke> strokes(ComposerBorderState state, bool dark, bool still, double angle, QSizeF size);
    // How far into the item the strokes reach (antialiasing paints no pixel beyond the stroke).
    static double reach(const QList<Stroke>& strokes);
    // The rectangles that hold every pixel within `reach` of the edge of a rounded rectangle of
    // `size` and `cornerRadius`: corner squares and edge strips, none overlapping.
    static QList<QRectF> bands(QSizeF size, double cornerRadius, double reach);
    static void paint(QPainter& painter, const QList<Stroke>& strokes, QSizeF size, double cornerRadius);

signals:
    void cornerRadiusChanged();
    void borderStateChanged();
    void darkChanged();
    void stillChanged();
    void angleChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    double m_cornerRadius = 22;
    ComposerBorderState m_state = ComposerBorderState::Idle;
    bool m_dark = false;
    bool m_still = false;
    double m_angle = 0;
    QImage m_image;
};
