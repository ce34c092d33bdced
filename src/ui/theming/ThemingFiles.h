#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// The editors' file work, each call on the thread pool so the window never waits on a disk.
class ThemingFiles {
public:
    ThemingFiles() = delete;

    struct Read {
        QByteArray data;
        QString error;         // the system's description of a failed open or read
        bool tooLarge = false; // more than the limit; `data` is then empty
    };
    // At most `limit` bytes; a longer file is refused rather than read whole.
    static QCoro::Task<Read> read(QString path, qint64 limit);
    // Replaces the file only once every byte is written. Empty on success, else why the file
    // could not be written (the old file, if any, is then left as it was).
    static QCoro::Task<QString> write(QString path, QByteArray data);
};
