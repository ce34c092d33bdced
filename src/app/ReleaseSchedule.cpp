#include "app/ReleaseSchedule.h"

ReleaseSchedule::ReleaseSchedule(std::function<void()> release, int whileRunningMs, QList<int> afterRunMs, QObject* parent)
    : QObject(parent), m_release(std::move(release))
{
    m_whileRunning.setInterval(whileRunningMs);
    connect(&m_whileRunning, &QTimer::timeout, this, [this] { m_release(); });
    for (int delay : afterRunMs) {
        auto* timer = new QTimer(this);
        timer->setInterval(delay);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { m_release(); });
        m_afterRun.append(timer);
    }
}

void ReleaseSchedule::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        // The next run's own releases come after it.
        for (QTimer* timer : std::as_const(m_afterRun))
            timer->stop();
        m_whileRunning.start();
    } else {
        m_whileRunning.stop();
        // What the last seconds of refreshes left goes now; the reply's finished form comes after.
        m_release();
        for (QTimer* timer : std::as_const(m_afterRun))
            timer->start();
    }
}
