/*
 * Turns a status and the time it last changed into display strings. Both the timer and a new
 * change time lead to tick(), which recomputes the elapsed text and signals only when it differs.
 */
#include "ui/chat/WorkingStatus.h"

#include "platform/Clock.h"

WorkingStatus::WorkingStatus(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WorkingStatus::tick);
}

void WorkingStatus::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void WorkingStatus::setChangedAt(const QDateTime& changedAt)
{
    if (changedAt == m_changedAt)
        return;
    m_changedAt = changedAt;
    emit changedAtChanged();
    tick();
}

void WorkingStatus::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Read the clock before the timer starts, so the text is current at once and not a second
    // later.
    if (active)
        tick();
    m_timer.runWhile(active);
    emit activeChanged();
}

void WorkingStatus::tick()
{
    const QString text = elapsedText(m_changedAt, Clock::shared()->now());
    if (text == m_elapsedText)
        return;
    m_elapsedText = text;
    emit elapsedTextChanged();
}

QString WorkingStatus::displayText(const QString& status)
{
    QString shown = status;
    return shown.remove(QChar(0x2026));
}

QString WorkingStatus::elapsedText(const QDateTime& changedAt, const QDateTime& now)
{
    if (!changedAt.isValid() || !now.isValid())
        return {};
    // 1999 ms gives 1; 999 ms, or a clock set back before changedAt, gives less than 1 and so no
    // text.
    const qint64 seconds = changedAt.msecsTo(now) / 1000; // toward zero
    if (seconds < 1)
        return {};
    return QStringLiteral("\u00B7 ") + QString::number(seconds) + u's';
}
