#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <optional>

// Decides when a stream's text has become meaningful and remembers when that happened. The
// streamed call, its watchdog and its text reports reach it at the same time, so every access
// is serialised.
class TTFTProgressGate {
public:
    static constexpr int meaningfulMinChars = 8;

    TTFTProgressGate();

    void reset(); // at the start of each call
    // The whole streamed text so far. Turns meaningful once the trimmed text holds at least
    // eight user-perceived characters; the first time stays until reset().
    void observeText(const QString& textSoFar);

    bool hasMeaningfulContent() const;
    QDateTime requestStartedAt() const;
    std::optional<QDateTime> firstMeaningfulAt() const;
    std::optional<double> ttftIfAvailable() const; // seconds from the start to meaningful text

private:
    mutable QMutex m_mutex;
    bool m_hasMeaningfulContent = false;
    QDateTime m_requestStartedAt;
    std::optional<QDateTime> m_firstMeaningfulAt;
    // The interval is measured on the monotonic clock, so a wall-clock change mid-call cannot
    // produce a negative or inflated time.
    qint64 m_startedMs = 0;
    qint64 m_meaningfulMs = 0;
};
