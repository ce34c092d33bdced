#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every log message written while it lives, so tests can see what was (not) logged.
class LogCapture {
public:
    LogCapture() { m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        QtMsgType type;
        QString category;
        QString message;
    };

    QStringList messages() const { return lines(); }
    // Every message with its level and logging category, in order.
    QList<Entry> entries() const { return entryList(); }
    bool contains(const QString& start) const
    {
        for (const QString& line : lines()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }
    void clear()
    {
        lines().clear();
        entryList().clear();
    }

private:
    static QStringList& lines()
    {
        static QStringList value;
        return value;
    }
    static QList<Entry>& entryList()
    {
        static QList<Entry> value;
        return value;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        lines().append(message);
        entryList().append({type, QString::fromUtf8(context.category ? context.category : ""), message});
    }

    QtMessageHandler m_previous = nullptr;
};
