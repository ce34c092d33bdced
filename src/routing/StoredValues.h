#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

class PreferenceStore;

// Typed reads of the map shapes the learning stores keep in the preference store. A map in
// which any one value has another type reads as absent as a whole, never half-filled.
namespace StoredValues {
using Counts = QMap<QString, qint64>;

std::optional<Counts> counts(const PreferenceStore& store, const QString& key);
std::optional<QMap<QString, QString>> texts(const PreferenceStore& store, const QString& key);
std::optional<QMap<QString, Counts>> nestedCounts(const PreferenceStore& store, const QString& key);

QVariantMap toVariant(const Counts& counts);
QVariantMap toVariant(const QMap<QString, QString>& texts);
QVariantMap toVariant(const QMap<QString, Counts>& nested);
}
