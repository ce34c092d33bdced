#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the model catalog.
struct CatalogModelEntry {
    QString providerID;
    QString modelID;
    QString lifecycle;        // "retired" rows are never offered; any other text is
    QStringList capabilities; // capability raw values; unknown texts are ignored later
    bool isPrivatePath = false;
    int quality = 0;
    int coding = 0;
    int speed = 0;
    int economy = 0;
    int planning = 0;
    std::optional<QString> pricingNote; // kept in the catalog, not carried into candidates

    QString id() const { return providerID + QLatin1Char('|') + modelID; }

    // Every key but "pricingNote" is required; a wrong type or a rating that is not a whole
    // number fails the row.
    static std::optional<CatalogModelEntry> fromJson(const QJsonValue& json);

    friend bool operator==(const CatalogModelEntry&, const CatalogModelEntry&) = default;
};
