/*
 * Scrolls a Flickable vertically so that an item gaining focus from the keyboard comes into view.
 * The attached object's parent is taken as the Flickable, and followWindow() keeps one
 * subscription to the focus changes of the window it is in. Each change goes through focusMoved(),
 * which filters out pointer activity, to reveal(), which measures the item and writes `contentY`.
 * The Flickable is read and moved through its properties by name.
 */
#include "ui/kit/FocusReveal.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

FocusReveal::FocusReveal(QObject* parent)
    : QObject(parent)
    , m_flickable(qobject_cast<QQuickItem*>(parent))
{
    // The item may enter its window after this object is made, or move to another, so the
    // subscription has to follow. With a parent that is no QQuickItem the object stays inert.
    if (m_flickable)
        connect(m_flickable, &QQuickItem::windowChanged, this, &FocusReveal::followWindow);
}

FocusReveal* FocusReveal::qmlAttachedProperties(QObject* object) { return new FocusReveal(object); }

double FocusReveal::positionShowing(double position, double viewExtent, double minPosition, double maxPosition,
                                    double itemStart, double itemEnd, double margin)
{
    const double start = itemStart - margin;
    const double end = itemEnd + margin;
    double wanted = position;
    // An item too tall for the view, or starting above it, is aligned by its start. Otherwise only
    // an end below the view scrolls: at position 100 in a view of 200, an item from 280 to 320
    // with margin 12 ends at 332, giving 132.
    if (end - start > viewExtent || start < position)
        wanted = start;
    else if (end > position + viewExtent)
        wanted = end - viewExtent;
    // Content shorter than the view puts maxPosition below minPosition, and std::clamp is
    // undefined for reversed bounds; the position then rests at minPosition.
    return std::clamp(wanted, minPosition, std::max(minPosition, maxPosition));
}

void FocusReveal::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    followWindow();
}

void FocusReveal::setMargin(double margin)
{
    if (margin == m_margin)
        return;
    m_margin = margin;
    emit marginChanged();
}

void FocusReveal::followWindow()
{
    // Null also stands for disabled, so switching off drops the connection by the same path as
    // leaving a window.
    QQuickWindow* window = (m_enabled && m_flickable) ? m_flickable->window() : nullptr;
    if (window == m_window && (window == nullptr || m_focusConnection))
        return;
    disconnect(m_focusConnection);
    m_window = window;
    if (window)
        m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusReveal::focusMoved);
}

void FocusReveal::focusMoved()
{
    // A press that focuses a control half in view must not move it from under the pointer before
    // the release: a click then lands elsewhere. The keyboard is what needs the scroll.
    if (!m_window || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    // Null when nothing has focus; reveal() ignores that.
    QQuickItem* focused = m_window->activeFocusItem();
    if (focused && focused->property("focusReason").toInt() == Qt::MouseFocusReason)
        return;
    reveal(focused);
}

void FocusReveal::reveal(QQuickItem* item)
{
    if (!m_flickable || !item || !m_flickable->isAncestorOf(item))
        return;
    // Children placed on the Flickable itself, such as a scroll bar, do not move with the content,
    // so scrolling could not reveal them.
    auto* content = m_flickable->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(item))
        return;
    const QRectF place = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const auto number = [this](const char* name) { return m_flickable->property(name).toDouble(); };
    const double position = number("contentY");
    const double view = m_flickable->height();
    // `originY` need not be 0, as in a ListView. With origin 0, margins 10 and 20, content 1000
    // and a view of 400, the range is -10 to 620.
    const double minPosition = number("originY") - number("topMargin");
    const double maxPosition = number("originY") + number("contentHeight") + number("bottomMargin") - view;
    const double wanted = positionShowing(position, view, minPosition, maxPosition, place.top(), place.bottom(), m_margin);
    // Setting `contentY` does not itself stop at the bounds; the clamp in positionShowing() does.
    if (wanted != position)
        m_flickable->setProperty("contentY", wanted);
}
