#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

// When the window gives back what a run left in it: every `whileRunningMs` while a run goes on
// (a reply streaming for minutes rebuilds the renderer's batches thousands of times, and they keep
// the largest size they ever had), as it ends, and at each of `afterRunMs` after it: when
// the reply has switched to its finished form, and when the window has been still a while.
class ReleaseSchedule : public QObject {
    Q_OBJECT
public:
    ReleaseSchedule(std::function<void()> release, int whileRunningMs, QList<int> afterRunMs, QObject* parent = nullptr);

    void setRunning(bool running);

private:
    std::function<void()> m_release;
    QTimer m_whileRunning;
    QList<QTimer*> m_afterRun;
    bool m_running = false;
};
