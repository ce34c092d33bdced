/*
 * Dims and shrinks an item by how far it lies outside the nearest Flickable above it. attach()
 * finds that view and listens to its scrolling and size; update() then measures the item, turns
 * the result into opacity and scale, and reports a changed progress. Moves of the item, a new
 * parent, the enabled switch and the theme's accessibility setting lead back to these two.
 */
#include "ui/kit/ScrollAppear.h"

#include "ui/kit/QuorTheme.h"

#include <QQuickItem>
#include <algorithm>

namespace {
constexpr double fadedOpacity = 0.35;
constexpr double shrunkScale = 0.97;

// A ListView says its orientation (Qt::Horizontal or Qt::Vertical); a plain Flickable its flick
// direction (1: horizontal only).
bool isHorizontal(const QQuickItem* view)
{
    // A property that the view does not have reads as an invalid QVariant, which is how a plain
    // Flickable is told from a ListView.
    const QVariant orientation = view->property("orientation");
    if (orientation.isValid())
        return orientation.toInt() == Qt::Horizontal;
    return view->property("flickableDirection").toInt() == 1;
}
}

ScrollAppear::ScrollAppear(QObject* parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem*>(parent))
{
    // An attached object on something other than a QQuickItem has no item, and update() then does
    // nothing. The parent is watched because a delegate may be placed in its view only after this
    // object exists.
    if (m_item) {
        connect(m_item, &QQuickItem::parentChanged, this, &ScrollAppear::attach);
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            connect(m_item, signal, this, &ScrollAppear::update);
    }
    connect(QuorTheme::shared(), &QuorTheme::accessibilityChanged, this, &ScrollAppear::update);
}

ScrollAppear* ScrollAppear::qmlAttachedProperties(QObject* object) { return new ScrollAppear(object); }

double ScrollAppear::progress(double rowStart, double rowExtent, double viewExtent)
{
    // Measuring against the smaller extent lets a row taller than the view reach 0. A row of 100
    // at -25 in a view of 400 shows 75, so progress is 0.25; a row of 600 at -100 shows 400 of
    // 400, so it is 0.
    const double reference = std::min(rowExtent, viewExtent);
    if (reference <= 0)
        return 0;
    const double visible = std::max(0.0, std::min(rowStart + rowExtent, viewExtent) - std::max(rowStart, 0.0));
    return std::clamp(1 - visible / reference, 0.0, 1.0);
}

ScrollAppear::Effect ScrollAppear::effect(double progress, bool reduceMotion)
{
    if (reduceMotion)
        return {};
    const double p = std::clamp(progress, 0.0, 1.0);
    // Half outside gives opacity 0.675 and scale 0.985.
    return {1 - (1 - fadedOpacity) * p, 1 - (1 - shrunkScale) * p};
}

void ScrollAppear::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    attach();
}

void ScrollAppear::attach()
{
    // The old view's connections go first, or a row moved to another view would still follow the
    // one it left.
    for (const auto& connection : std::as_const(m_viewConnections))
        disconnect(connection);
    m_viewConnections.clear();
    m_view = nullptr;
    if (m_enabled && m_item) {
        for (QQuickItem* up = m_item->parentItem(); up; up = up->parentItem()) {
            if (up->inherits("QQuickFlickable")) {
                m_view = up;
                break;
            }
        }
    }
    if (m_view) {
        // The signals are named as strings because the view is known here only as a QQuickItem,
        // which does not declare the content signals. This form needs update() to stay a slot.
        for (const char* signal : {SIGNAL(contentXChanged()), SIGNAL(contentYChanged()), SIGNAL(widthChanged()),
                                   SIGNAL(heightChanged())})
            m_viewConnections.append(connect(m_view, signal, this, SLOT(update())));
    }
    update();
}

void ScrollAppear::update()
{
    if (!m_item)
        return;
    double p = 0;
    if (m_enabled && m_view && m_item->parentItem()) {
        // The row's place without its own scale, which this very effect sets.
        const QPointF start = m_item->parentItem()->mapToItem(m_view, m_item->position());
        p = isHorizontal(m_view) ? progress(start.x(), m_item->width(), m_view->width())
                                 : progress(start.y(), m_item->height(), m_view->height());
    }
    // With no view p stays 0, which gives full opacity and size. While disabled, the item's own
    // values are left alone.
    const Effect applied = effect(p, QuorTheme::shared()->reduceMotion());
    if (m_enabled) {
        m_item->setOpacity(applied.opacity);
        m_item->setScale(applied.scale);
    }
    if (p != m_progress) {
        m_progress = p;
        emit effectChanged();
    }
}
