#include "platform/SyncFolder.h"

#include "platform/LocalSyncFolder.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace {
std::atomic<SyncFolder*> installedFolder{nullptr};

QString resolve(const QString& configured)
{
    // A relative path would depend on the working folder of whoever started us.
    if (configured.isEmpty() || QDir::isRelativePath(configured))
        return {};
    const QFileInfo info(configured);
    // An unmounted drive leaves an empty mount point or nothing; never create the folder here,
    // or files meant for the sync client would land on the local disk unnoticed.
    if (!info.isDir())
        return {};
    return QDir::cleanPath(info.absoluteFilePath());
}
}

QCoro::Task<QString> SyncFolder::locate(QString configured)
{
    co_return co_await QtConcurrent::run(QThreadPool::globalInstance(), resolve, configured);
}

SyncFolder* SyncFolder::shared()
{
    if (SyncFolder* folder = installedFolder.load())
        return folder;
    static SyncFolder* fallback = [] {
        auto* folder = new LocalSyncFolder();
        SyncFolder* expected = nullptr;
        installedFolder.compare_exchange_strong(expected, folder);
        return folder;
    }();
    SyncFolder* folder = installedFolder.load();
    return folder ? folder : fallback;
}

void SyncFolder::install(SyncFolder* folder) { installedFolder.store(folder); }
