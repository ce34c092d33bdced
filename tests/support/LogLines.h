/*
 * Collects Qt log messages in a static list, each as category, space and text, because Qt's
 * handler is a plain function without an object. Use one instance at a time: constructing another
 * empties the shared list.
 */
#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Every message of every category, debug included, while it lives.
class LogLines {
public:
    LogLines()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogLines::handle);
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        // Clears the filter rules; rules set before construction do not come back.
        QLoggingCategory::setFilterRules(QString());
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // Any thread may log, so the list is locked.
        QMutexLocker lock(&s_mutex);
        s_lines.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
