/*
 * Finds a symbol's SVG in the resources, draws it as a mask and fills that mask with one colour. A
 * change of name or colour schedules a repaint through update(); paint() then works out the size
 * in device pixels, gets an image from render() and draws it over the item. Parsed files are
 * shared in one cache, keyed by resource path.
 */
#include "ui/kit/QuorIcon.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <memory>

namespace {
// Parsed once per name; rendering is what happens per size and colour.
QSvgRenderer* renderer(const QString& path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto found = cache.find(path);
    if (found == cache.end())
        found = cache.insert(path, std::make_shared<QSvgRenderer>(path));
    // A file that fails to parse stays cached as well and gives null, so render() returns a null
    // image without parsing it again.
    return found.value()->isValid() ? found.value().get() : nullptr;
}
}

QuorIcon::QuorIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(16, 16);
    setAntialiasing(true);
}

void QuorIcon::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void QuorIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

bool QuorIcon::isValid() const { return !resourcePath(m_name).isEmpty(); }

QString QuorIcon::resourcePath(const QString& name)
{
    // Names are symbol names ("chevron.right"); nothing that could leave the icon folder.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    const QString path = QStringLiteral(":/qt/qml/Quorspan/Kit/icons/") + name + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

QImage QuorIcon::render(const QString& name, const QColor& color, QSize size)
{
    const QString path = resourcePath(name);
    QSvgRenderer* svg = path.isEmpty() ? nullptr : renderer(path);
    if (!svg || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the symbol's square aspect, centred.
    const int side = std::min(size.width(), size.height());
    // A 24 by 16 image gets a side of 16 and starts 4 pixels in from the left.
    svg->render(&painter, QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side));
    // SourceIn keeps the alpha already drawn and replaces the colour, so the SVG's own colours do
    // not matter, only its coverage.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    return image;
}

void QuorIcon::paint(QPainter* painter)
{
    // The painter's device is the item's texture, already scaled by the device pixel ratio.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 16 by 16 item at ratio 1.5 is rendered at 24 by 24 pixels.
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    QImage image = render(m_name, m_color, pixels);
    if (image.isNull())
        return;
    image.setDevicePixelRatio(ratio);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
