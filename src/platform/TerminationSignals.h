#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) turned into a Qt signal
// on the main thread, so the app quits the way it does from its window: saves still being written
// in the background land, and the window's own state is kept. Without it such a signal ends the
// process at once. A second signal while the first is handled ends it as before. A signal the
// app was started with ignored (nohup, a background job) is left ignored.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One instance at a time; it restores the handling from before when it goes.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
};
