#include "ui/composer/ComposerBorderRing.h"

#include "ui/composer/ComposerStyle.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSemaphore>
#include <QThreadPool>
#include <QtQuick/private/qsgplaintexture_p.h>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The bands' nodes over one texture, which the node owns. A frame either fills the texture the
// bands show with its new pixels or swaps in a new texture and drops the old one, on the render
// thread.
class RingNode : public QSGNode {
public:
    // The new pixels into the texture the bands already show, where the renderer can take them (a
    // texture of Qt's own for the GPU renderers, of the image's size): the sweep's ticks then
    // upload into one texture rather than making, clearing and freeing one each tick. False when
    // a new texture is needed.
    bool refill(const QImage& image)
    {
        auto* plain = qobject_cast<QSGPlainTexture*>(m_texture.get());
        if (!plain || plain->textureSize() != image.size())
            return false;
        plain->setImage(image);
        for (QSGNode* child = firstChild(); child; child = child->nextSibling())
            child->markDirty(QSGNode::DirtyMaterial);
        return true;
    }

    // A node enters the tree with its texture: the software renderer reads it at once. `fresh` is
    // a new texture for the bands, or null when they keep theirs.
    void update(QQuickWindow* window, const QList<QRectF>& bands, double dpr, QSGTexture* fresh)
    {
        QSGTexture* texture = fresh ? fresh : m_texture.get();
        if (bands != m_bands || dpr != m_dpr) {
            while (QSGNode* child = firstChild()) {
                removeChildNode(child);
                delete child;
            }
            for (const QRectF& band : bands) {
                QSGImageNode* node = window->createImageNode();
                node->setTexture(texture);
                node->setFiltering(QSGTexture::Linear);
                node->setRect(band);
                node->setSourceRect(QRectF(band.topLeft() * dpr, band.size() * dpr));
                appendChildNode(node);
            }
            m_bands = bands;
            m_dpr = dpr;
        } else if (fresh) {
            for (QSGNode* child = firstChild(); child; child = child->nextSibling())
                static_cast<QSGImageNode*>(child)->setTexture(fresh);
        }
        if (fresh)
            m_texture.reset(fresh);
    }

private:
    QList<QRectF> m_bands;
    double m_dpr = 0;
    std::unique_ptr<QSGTexture> m_texture;
};

QPainterPath roundedPath(QSizeF size, double cornerRadius, double inset)
{
    const double r = std::max(0.0, std::min({cornerRadius - inset, size.width() / 2 - inset, size.height() / 2 - inset}));
    QPainterPath path;
    path.addRoundedRect(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset), r, r);
    return path;
}
}

ComposerBorderRing::ComposerBorderRing(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ComposerBorderRing::setCornerRadius(double radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void ComposerBorderRing::setBorderState(ComposerBorderState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit borderStateChanged();
    update();
}

void ComposerBorderRing::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit darkChanged();
    update();
}

void ComposerBorderRing::setStill(bool still)
{
    if (m_still == still)
        return;
    m_still = still;
    emit stillChanged();
    update();
}

void ComposerBorderRing::setAngle(double angle)
{
    if (m_angle == angle)
        return;
    m_angle = angle;
    emit angleChanged();
    // A still or disabled border does not turn: a new angle leaves its pixels as they are.
    if (!m_still && m_state != ComposerBorderState::Disabled)
        update();
}

void ComposerBorderRing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QList<ComposerBorderRing::Stroke> ComposerBorderRing::strokes(ComposerBorderState state, bool dark, bool still,
                                                             double angle, QSizeF size)
{
    if (state == ComposerBorderState::Disabled)
        return {{QBrush(ComposerStyle::disabledBorderColor(dark)), 0.8, 0.4, 1}};
    const ComposerStyle::BorderLook look = ComposerStyle::borderLook(state);
    if (still) {
        const QList<QColor> colors = ComposerStyle::stillColors(state, dark);
        QLinearGradient gradient(0, 0, size.width(), 0);
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
        return {{QBrush(gradient), look.lineWidth, look.lineWidth / 2, 1}};
    }
    const QList<QColor> colors = ComposerStyle::sweepColors(state, dark);
    // Qt's conical gradient turns anticlockwise on screen as its angle grows, the sweep
    // clockwise: the start angle is negated and the stops are laid in reverse.
    const auto sweep = [&](double degrees) {
        QConicalGradient gradient(size.width() / 2, size.height() / 2, -degrees);
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(1 - double(i) / double(colors.size() - 1), colors[i]);
        return QBrush(gradient);
    };
    QList<Stroke> result;
    if (look.glowBlur > 0)
        result.append({sweep(angle + 18), look.lineWidth + look.glowBlur, 0, look.glowOpacity});
    result.append({sweep(angle), look.lineWidth, 0, 1});
    return result;
}

double ComposerBorderRing::reach(const QList<Stroke>& strokes)
{
    double deepest = 0;
    for (const Stroke& stroke : strokes)
        deepest = std::max(deepest, stroke.inset + stroke.width / 2);
    return strokes.isEmpty() ? 0 : deepest;
}

QList<QRectF> ComposerBorderRing::bands(QSizeF size, double cornerRadius, double reach)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0 || reach <= 0)
        return {};
    // Whole pixels, so that neighbouring bands meet without a seam.
    const double corner = std::min({std::max(std::ceil(cornerRadius), std::ceil(reach)), w / 2, h / 2});
    const double strip = std::min(std::ceil(reach), corner);
    const QList<QRectF> all = {
        {0, 0, corner, corner},
        {w - corner, 0, corner, corner},
        {0, h - corner, corner, corner},
        {w - corner, h - corner, corner, corner},
        {corner, 0, w - 2 * corner, strip},
        {corner, h - strip, w - 2 * corner, strip},
        {0, corner, strip, h - 2 * corner},
        {w - strip, corner, strip, h - 2 * corner},
    };
    QList<QRectF> result;
    for (const QRectF& band : all) {
        if (!band.isEmpty())
            result.append(band);
    }
    return result;
}

void ComposerBorderRing::paint(QPainter& painter, const QList<Stroke>& strokes, QSizeF size, double cornerRadius)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const Stroke& stroke : strokes) {
        QPen pen(stroke.brush, stroke.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setOpacity(stroke.opacity);
        painter.drawPath(roundedPath(size, cornerRadius, stroke.inset));
    }
    painter.setOpacity(1);
}

QSGNode* ComposerBorderRing::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const QSizeF size = this->size();
    if (size.isEmpty() || !window()) {
        delete old;
        return nullptr;
    }
    auto* node = old ? static_cast<RingNode*>(old) : new RingNode;
    const double dpr = window()->effectiveDevicePixelRatio();
    const QList<Stroke> frame = strokes(m_state, m_dark, m_still, m_angle, size);
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(Qt::transparent);
    const QList<QRectF> shown = bands(size, m_cornerRadius, reach(frame));
    const auto paintFrame = [&] {
        QPainter painter(&m_image);
        paint(painter, frame, size, m_cornerRadius);
    };
    // The raster engine splits a fill of more than about a hundred spans across the global thread
    // pool and waits for it, unless it already runs on one of the pool's threads: a frame of the
    // ring would wake the pool a dozen times. Painting the whole frame on one free pool thread
    // wakes it once; with none free, the frame is painted here.
    QSemaphore painted;
    if (QThreadPool::globalInstance()->tryStart([&] {
            paintFrame();
            painted.release();
        })) {
        painted.acquire();
    } else {
        paintFrame();
    }
    node->update(window(), shown, dpr, node->refill(m_image) ? nullptr : window()->createTextureFromImage(m_image));
    return node;
}
