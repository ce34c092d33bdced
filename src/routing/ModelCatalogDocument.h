#pragma once

#include "routing/CatalogModelEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The model catalog: its versions and its rows, in the order candidates are produced.
struct ModelCatalogDocument {
    int schemaVersion = 1;
    QString dataVersion; // copied into every decision as its catalog version
    QDateTime updatedAt;
    QList<CatalogModelEntry> models;

    // All four members are required; `updatedAt` is an ISO-8601 date-time with a zone.
    static std::optional<ModelCatalogDocument> fromJson(const QByteArray& bytes);

    // The 13 rows built into the application, in force until a catalog resource is read.
    static const ModelCatalogDocument& embeddedBaseline();

    friend bool operator==(const ModelCatalogDocument&, const ModelCatalogDocument&) = default;
};
