/*
 * Keeps one catalog document and one file path behind a mutex, and turns the document's rows into
 * routing candidates. The bootstrap reads and parses outside the lock and then swaps the result in
 * whole, so readers wait only for the swap. candidates() works on a copy, so a swap during its
 * loop cannot mix two catalogs.
 */
#include "routing/CandidateCatalogBuilder.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {
QString bundledPath() { return QStringLiteral(":/routing/SmartRouteCatalog.json"); }

struct Snapshot {
    QMutex lock;
    ModelCatalogDocument document = ModelCatalogDocument::embeddedBaseline();
    QString resourcePath = bundledPath();
};

// Built on first use, which C++ guards against racing threads. The mutex is not recursive: a
// method holding it must not call another that takes it.
Snapshot& state()
{
    static Snapshot snapshot;
    return snapshot;
}
}

// No flag records an earlier load: each call reads the file again, and a success overwrites
// whatever replaceSnapshot() had set.
void CandidateCatalogBuilder::bootstrapFromBundledIfNeeded()
{
    QFile file(resourcePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // readAll() returns the bytes it got even when reading fails, so the error state is what tells
    // a cut-off file from a full one.
    if (file.error() != QFileDevice::NoError)
        return;
    auto document = ModelCatalogDocument::fromJson(bytes);
    if (!document)
        return;
    replaceSnapshot(std::move(*document));
}

QList<RoutingCandidate> CandidateCatalogBuilder::candidates(const QSet<QString>& connected, bool customConfigured,
                                                            bool toolsEnabled)
{
    const ModelCatalogDocument document = snapshot();
    QList<RoutingCandidate> result;
    for (const CatalogModelEntry& row : document.models) {
        if (row.lifecycle == QLatin1String("retired") || !connected.contains(row.providerID))
            continue;
        if (row.providerID == QLatin1String("custom") && !customConfigured)
            continue;
        RouteCapabilitySet capabilities;
        for (const QString& text : row.capabilities) {
            if (auto capability = fromRawValue<RouteCapability>(text))
                capabilities.insert(*capability);
        }
        // Granted to each row whatever its own list says. Tools goes the other way: with tools off
        // it is removed even from rows that list it.
        capabilities.insert(RouteCapability::Text);
        capabilities.insert(RouteCapability::Streaming);
        if (!toolsEnabled)
            capabilities.remove(RouteCapability::Tools);
        result.append(RoutingCandidate{row.providerID, row.modelID, capabilities, row.isPrivatePath, row.quality,
                                       row.coding, row.speed, row.economy, row.planning});
    }
    return result;
}

QString CandidateCatalogBuilder::dataVersion()
{
    QMutexLocker locker(&state().lock);
    return state().document.dataVersion;
}

ModelCatalogDocument CandidateCatalogBuilder::snapshot()
{
    QMutexLocker locker(&state().lock);
    return state().document;
}

void CandidateCatalogBuilder::replaceSnapshot(ModelCatalogDocument document)
{
    QMutexLocker locker(&state().lock);
    state().document = std::move(document);
}

QString CandidateCatalogBuilder::resourcePath()
{
    QMutexLocker locker(&state().lock);
    return state().resourcePath;
}

void CandidateCatalogBuilder::setResourcePath(const QString& path)
{
    QMutexLocker locker(&state().lock);
    state().resourcePath = path.isEmpty() ? bundledPath() : path;
}
