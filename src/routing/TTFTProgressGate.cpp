/*
 * Times how long a call takes until its text first passes a length limit, noting both ends on the
 * wall clock and on the monotonic clock. reset() starts a new measurement, observeText() takes the
 * growing text and latches once, and the getters read the result, all under one mutex.
 */
#include "routing/TTFTProgressGate.h"

#include "chat/GraphemeText.h"
#include "platform/Clock.h"
#include "routing/UserCharacters.h"

#include <QMutexLocker>

TTFTProgressGate::TTFTProgressGate()
    : m_requestStartedAt(Clock::shared()->now()), m_startedMs(Clock::shared()->monotonicMs())
{
}

void TTFTProgressGate::reset()
{
    QMutexLocker locker(&m_mutex);
    m_hasMeaningfulContent = false;
    m_requestStartedAt = Clock::shared()->now();
    m_startedMs = Clock::shared()->monotonicMs();
    m_firstMeaningfulAt.reset();
}

void TTFTProgressGate::observeText(const QString& textSoFar)
{
    QMutexLocker locker(&m_mutex);
    // Later calls stop here, which keeps the first time and avoids trimming and counting the
    // growing text again.
    if (m_hasMeaningfulContent)
        return;
    if (UserCharacters::count(GraphemeText::trimmedWhitespaceAndNewlines(textSoFar)) < meaningfulMinChars)
        return;
    m_hasMeaningfulContent = true;
    m_firstMeaningfulAt = Clock::shared()->now();
    m_meaningfulMs = Clock::shared()->monotonicMs();
}

bool TTFTProgressGate::hasMeaningfulContent() const
{
    QMutexLocker locker(&m_mutex);
    return m_hasMeaningfulContent;
}

QDateTime TTFTProgressGate::requestStartedAt() const
{
    QMutexLocker locker(&m_mutex);
    return m_requestStartedAt;
}

std::optional<QDateTime> TTFTProgressGate::firstMeaningfulAt() const
{
    QMutexLocker locker(&m_mutex);
    return m_firstMeaningfulAt;
}

std::optional<double> TTFTProgressGate::ttftIfAvailable() const
{
    QMutexLocker locker(&m_mutex);
    // After reset() m_meaningfulMs still holds the earlier call's value, so this optional decides
    // whether it counts.
    if (!m_firstMeaningfulAt)
        return std::nullopt;
    return double(m_meaningfulMs - m_startedMs) / 1000.0;
}
