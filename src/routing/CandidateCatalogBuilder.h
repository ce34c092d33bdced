#pragma once

#include "routing/ModelCatalogDocument.h"
#include "routing/RoutingCandidate.h"

#include <QList>
#include <QSet>
#include <QString>

// The process-wide catalog snapshot and the candidates drawn from it. The snapshot starts as
// the embedded baseline and is replaced whole by each successful load of the bundled catalog;
// every read takes a copy under the lock and works on the copy.
class CandidateCatalogBuilder {
public:
    CandidateCatalogBuilder() = delete;

    // Reads the bundled "SmartRouteCatalog.json" and, when it decodes, makes it the snapshot.
    // Any failure is silent and leaves the snapshot as it was. Runs at start-up and at the
    // start of every run.
    static void bootstrapFromBundledIfNeeded();

    // The candidates for one request, in catalog order.
    static QList<RoutingCandidate> candidates(const QSet<QString>& connected, bool customConfigured,
                                              bool toolsEnabled);

    static QString dataVersion();
    static ModelCatalogDocument snapshot();
    static void replaceSnapshot(ModelCatalogDocument document);

    // Where the bundled catalog is looked up (the compiled-in resource unless a test moved it).
    static QString resourcePath();
    static void setResourcePath(const QString& path); // empty text restores the bundled one
};
