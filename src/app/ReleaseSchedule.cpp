#include "app/ReleaseSchedule.h"

ReleaseSchedule::ReleaseSchedule(std::function<void()> release, int whileRunningMs, int afterRunMs, QObject* parent)
    : QObject(parent), m_release(std::move(release))
{
    m_whileRunning.setInterval(whileRunningMs);
    m_afterRun.setInterval(afterRunMs);
    m_afterRun.setSingleShot(true);
    connect(&m_whileRunning, &QTimer::timeout, this, [this] { m_release(); });
    connect(&m_afterRun, &QTimer::timeout, this, [this] { m_release(); });
}

void ReleaseSchedule::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        // The next run's own release comes after it.
        m_afterRun.stop();
        m_whileRunning.start();
    } else {
        m_whileRunning.stop();
        // What the last seconds of refreshes left goes now; the reply's finished form comes after.
        m_release();
        m_afterRun.start();
    }
}
