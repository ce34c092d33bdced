/*
 * Runs blocking file work on Qt's global thread pool: plain functions do the work, coroutines
 * await their futures, and failures come back as values.
 */
#include "ui/theming/ThemingFiles.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {
ThemingFiles::Read readNow(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString(), false};
    // The extra byte tells a full file from an oversized one: with a limit of 100, up to 101 bytes
    // are requested, so 100 pass and 101 are refused without reading the rest.
    QByteArray data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString(), false};
    if (data.size() > limit)
        return {{}, {}, true};
    return {std::move(data), {}, false};
}

QString writeNow(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write (a full disk) is remembered by the file and makes the commit fail.
    file.write(data);
    if (!file.commit())
        return file.errorString();
    return {};
}
}

QCoro::Task<ThemingFiles::Read> ThemingFiles::read(QString path, qint64 limit)
{
    co_return co_await QtConcurrent::run(QThreadPool::globalInstance(), readNow, path, limit);
}

QCoro::Task<QString> ThemingFiles::write(QString path, QByteArray data)
{
    co_return co_await QtConcurrent::run(QThreadPool::globalInstance(), writeNow, path, data);
}
