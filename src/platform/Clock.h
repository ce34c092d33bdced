#pragma once

#include <QDateTime>

// Wall-clock and monotonic time behind one seam, so timing rules can be tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never goes backwards.
    virtual qint64 monotonicMs() const = 0;

    static Clock* shared();            // the installed clock, the system clock when none was
    static void install(Clock* clock); // not owned; nullptr restores the system clock
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 monotonicMs() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC))
        : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonic; }
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_monotonic += ms;
    }
    void set(const QDateTime& when) { m_now = when; }

private:
    QDateTime m_now;
    qint64 m_monotonic = 0;
};
