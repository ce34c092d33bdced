#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// When the window gives back what a run left in it: every `whileRunningMs` while a run goes on
// (a reply streaming for minutes rebuilds the renderer's batches thousands of times, and they keep
// the largest size they ever had), as it ends, and once more `afterRunMs` after, when the reply
// has switched to its finished form.
class ReleaseSchedule : public QObject {
    Q_OBJECT
public:
    ReleaseSchedule(std::function<void()> release, int whileRunningMs, int afterRunMs, QObject* parent = nullptr);

    void setRunning(bool running);

private:
    std::function<void()> m_release;
    QTimer m_whileRunning;
    QTimer m_afterRun;
    bool m_running = false;
};
