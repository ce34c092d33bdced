/*
 * Turns drags, taps and outside toggles into one progress value and derives the workspace geometry
 * from it. A drag passes through beginInteractiveIfNeeded(), writes progress without animation and
 * ends in one of the two finish methods, which choose open or closed and call settle(). That
 * starts the animation and then updates the open flag. Each settle or new drag raises
 * m_settleGeneration, which makes completions scheduled earlier do nothing.
 */
#include "ui/shell/WorkspaceDrawer.h"

#include "ui/chat/WorkspaceMotion.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
constexpr double AxisLockDistance = 8;
// Sideways travel must clearly outweigh vertical: (9, 5) locks horizontal because 9 > 6, while (9,
// 8) stays undecided because 9 < 9.6.
constexpr double AxisLockRatio = 1.2;
constexpr double VerticalLockDistance = 12;
constexpr double FlickVelocity = 720;   // points per second
// A release is judged by where the pointer would be after this time at its current speed: 300
// points per second adds 36 points.
constexpr double ProjectionSeconds = 0.12;
constexpr double OpenThreshold = 0.42;
}

// The timer has the drawer as its context object, so a completion still pending when the drawer is
// destroyed is dropped.
WorkspaceDrawer::WorkspaceDrawer(QObject* parent)
    : QObject(parent)
    , m_schedule([this](int ms, std::function<void()> action) { QTimer::singleShot(ms, this, std::move(action)); })
{
}

// The regular width is 28% of the container kept within 280 to 320: 1100 gives 308. Otherwise 800
// gives 256, while 320 gives 232, since 320 - 88 is less than the floor of 252. Below 88 the
// result is negative, which is why the drag code divides by at least 1.
double WorkspaceDrawer::sidebarWidth(double w, bool regular)
{
    if (regular)
        return std::min(320.0, std::max(280.0, w * 0.28));
    const double cap = w >= 430 ? 300 : 292;
    // The last step keeps 88 pt of the chat column in view and wins over the 252 floor.
    return std::min(w - MinimumPeekWidth, std::max(252.0, std::min(cap, w * 0.32)));
}

void WorkspaceDrawer::setIsOpen(bool open)
{
    if (m_isOpen == open)
        return;
    m_isOpen = open;
    emit isOpenChanged();
    emit changed();
    // Before the first layout just the flag is kept; appear() then takes the progress from it
    // without animating.
    if (!m_appeared)
        return;
    // An outside toggle ends a drag; a change made by the drawer's own settle finds the progress
    // at its target already and starts nothing more.
    if (m_isDragging)
        endDrag();
    const double target = open ? 1 : 0;
    if (std::abs(m_progress - target) > 0.04)
        animateProgress(target, open);
}

void WorkspaceDrawer::setContainerWidth(double width)
{
    if (m_containerWidth == width)
        return;
    m_containerWidth = width;
    emit changed();
    emit geometryChanged();
}

void WorkspaceDrawer::setRegular(bool regular)
{
    if (m_regular == regular)
        return;
    m_regular = regular;
    emit changed();
    emit geometryChanged();
}

void WorkspaceDrawer::setReduceMotion(bool on)
{
    if (m_reduceMotion == on)
        return;
    m_reduceMotion = on;
    emit changed();
}

void WorkspaceDrawer::setRightToLeft(bool rtl)
{
    if (m_rightToLeft == rtl)
        return;
    m_rightToLeft = rtl;
    emit changed();
    emit geometryChanged();
}

void WorkspaceDrawer::setDrawn(double value)
{
    if (m_drawn == value)
        return;
    m_drawn = value;
    emit geometryChanged();
}

double WorkspaceDrawer::p() const { return std::clamp(m_progress, 0.0, 1.0); }

bool WorkspaceDrawer::sidebarInteractive() const { return m_isOpen && !m_isDragging && !m_isSettling && p() > 0.99; }

double WorkspaceDrawer::sidebarX() const { return m_rightToLeft ? m_containerWidth - drawerWidth() : 0; }

double WorkspaceDrawer::chatColumnX(double shown) const
{
    // Aligned to the leading edge and shifted by p·W; in right-to-left the trailing alignment and
    // the negative shift cancel out at the left edge.
    return m_rightToLeft ? 0 : std::clamp(shown, 0.0, 1.0) * drawerWidth();
}

double WorkspaceDrawer::chatColumnWidth(double shown) const
{
    return std::max(m_containerWidth - std::clamp(shown, 0.0, 1.0) * drawerWidth(), 0.0);
}

// Measured inside the chat column: its left edge normally, its right edge in right-to-left, which
// is the side that faces the sidebar.
double WorkspaceDrawer::hairlineX(double shown) const
{
    constexpr double hairline = 0.5;
    return m_rightToLeft ? chatColumnWidth(shown) - hairline : 0;
}

double WorkspaceDrawer::peekStripWidth(double shown) const
{
    return std::max(m_containerWidth - std::clamp(shown, 0.0, 1.0) * drawerWidth(), MinimumPeekWidth);
}

double WorkspaceDrawer::peekStripX(double shown) const
{
    return m_rightToLeft ? 0 : m_containerWidth - peekStripWidth(shown);
}

double WorkspaceDrawer::edgeStripX() const { return m_rightToLeft ? m_containerWidth - EdgeStripWidth : 0; }

void WorkspaceDrawer::appear()
{
    m_appeared = true;
    setProgress(m_isOpen ? 1 : 0, false);
}

void WorkspaceDrawer::setProgress(double value, bool animated)
{
    // Both values count: the same progress with a different animated flag must still reach the
    // view.
    if (m_progress == value && m_progressAnimated == animated)
        return;
    m_progress = value;
    m_progressAnimated = animated;
    emit progressChanged();
    emit changed();
}

void WorkspaceDrawer::endDrag()
{
    m_isDragging = false;
    m_dragAxis = HistoryDrawerDragAxis::undecided;
    emit changed();
}

// The values are totals since the press, so progress is the start plus the whole distance: from 1,
// with a 256-point drawer, tx = -128 gives 0.5. Until an axis locks nothing moves, and once locked
// it holds until the drag ends.
void WorkspaceDrawer::panelDragChanged(double tx, double ty)
{
    const double along = m_rightToLeft ? -tx : tx;
    if (m_dragAxis == HistoryDrawerDragAxis::undecided) {
        if (std::abs(tx) > AxisLockDistance && std::abs(tx) > AxisLockRatio * std::abs(ty)) {
            m_dragAxis = HistoryDrawerDragAxis::horizontal;
            beginInteractiveIfNeeded(p());
        } else if (std::abs(ty) > VerticalLockDistance) {
            m_dragAxis = HistoryDrawerDragAxis::vertical; // ignored to its end
        }
    }
    if (m_dragAxis == HistoryDrawerDragAxis::horizontal)
        setProgress(HistoryDrawerProgress::rubberBanded(m_dragStartProgress + along / std::max(drawerWidth(), 1.0)), false);
}

void WorkspaceDrawer::panelDragEnded(double tx, double velocity)
{
    // The axis is cleared before the early return, so an ignored vertical drag does not block the
    // next one.
    const HistoryDrawerDragAxis axis = m_dragAxis;
    m_dragAxis = HistoryDrawerDragAxis::undecided;
    if (axis != HistoryDrawerDragAxis::horizontal && !m_isDragging)
        return;
    const double sign = m_rightToLeft ? -1 : 1;
    finishFromCloseDrag(drawerWidth(), sign * tx, sign * velocity);
}

void WorkspaceDrawer::edgeDragChanged(double translation)
{
    // An edge drag counts from fully closed; only its first call has an effect here.
    beginInteractiveIfNeeded(0);
    setProgress(HistoryDrawerProgress::rubberBanded(translation / std::max(drawerWidth(), 1.0)), false);
}

void WorkspaceDrawer::edgeDragEnded(double translation, double velocity)
{
    finishFromEdgeOpen(drawerWidth(), translation, velocity);
}

void WorkspaceDrawer::tapChatSide() { settle(false); }

void WorkspaceDrawer::escape()
{
    // Progress is checked as well as the flag, so a drawer dragged partly open but not yet flagged
    // open closes too.
    if (m_isOpen || m_progress > 0.2)
        settle(false);
}

void WorkspaceDrawer::beginInteractiveIfNeeded(double start)
{
    if (m_isDragging)
        return;
    m_isDragging = true;
    m_isSettling = false;
    m_dragStartProgress = start;
    ++m_settleGeneration; // a pending completion no longer applies
    emit changed();
}

void WorkspaceDrawer::finishFromEdgeOpen(double width, double translation, double velocity)
{
    const bool still = velocity == 0 || std::isnan(velocity);
    if (!m_isDragging && translation <= 0 && still) {
        // A click on the strip changes nothing.
        m_dragAxis = HistoryDrawerDragAxis::undecided;
        return;
    }
    endDrag();
    // With a 256-point drawer, 80 points at 300 points per second project to 116 / 256 = 0.45 and
    // open it; 80 points at rest give 0.31 and close it.
    settle((translation + ProjectionSeconds * velocity) / std::max(width, 1.0) > OpenThreshold || velocity > FlickVelocity);
}

// A flick decides by direction alone; otherwise the projected distance is added to the starting
// progress. From 1 with width 256, -100 points at -300 per second gives 1 - 136 / 256 = 0.47 and
// stays open, while -120 points gives 0.39 and closes.
void WorkspaceDrawer::finishFromCloseDrag(double width, double translation, double velocity)
{
    endDrag();
    bool open;
    if (velocity < -FlickVelocity)
        open = false;
    else if (velocity > FlickVelocity)
        open = true;
    else
        open = m_dragStartProgress + (translation + ProjectionSeconds * velocity) / std::max(width, 1.0) > OpenThreshold;
    settle(open);
}

void WorkspaceDrawer::settle(bool open)
{
    // Progress goes to its target before the flag changes, so setIsOpen() finds no distance left
    // and does not start a second animation.
    animateProgress(open ? 1 : 0, open);
    WorkspaceMotion::settle(m_isOpen, [this](bool value) { setIsOpen(value); }, open);
}

int WorkspaceDrawer::completionMs() const
{
    return int(std::lround((m_reduceMotion ? ReducedCompletionSeconds : CompletionSeconds) * 1000));
}

void WorkspaceDrawer::animateProgress(double target, bool opening)
{
    const int generation = ++m_settleGeneration;
    m_isSettling = true;
    if (!opening)
        ++m_sidebarResetGeneration; // the sidebar starts afresh after every close
    // Set before progressChanged, the signal on which the view reads the curve together with the
    // new target.
    m_curve = WorkspaceMotion::curve(opening, m_reduceMotion);
    m_progress = target;
    m_progressAnimated = true;
    emit progressChanged();
    emit changed();
    // The completion carries its own generation: if a close starts during an opening, the
    // opening's completion finds a newer number and leaves isSettling to the close.
    m_schedule(completionMs(), [this, generation, target] {
        if (m_settleGeneration != generation || m_isDragging)
            return;
        m_isSettling = false;
        // Pinned without animation; the value is normally there already and the drawn one keeps
        // its course.
        if (m_progress != target) {
            m_progress = target;
            m_progressAnimated = false;
            emit progressChanged();
        }
        emit changed();
    });
}
