#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every log message written while it lives, so tests can see what was (not) logged.
class LogCapture {
public:
    LogCapture()
    {
        clear(); // what an earlier capture collected is not this one's
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    bool contains(const QString& start) const
    {
        for (const QString& line : messages()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }
    void clear()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
    }

private:
    static QStringList& lines()
    {
        static QStringList value;
        return value;
    }
    // Messages come from other threads as well (a write in the background, say).
    static QMutex& mutex()
    {
        static QMutex value;
        return value;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        QMutexLocker lock(&mutex());
        lines().append(message);
    }

    QtMessageHandler m_previous = nullptr;
};
