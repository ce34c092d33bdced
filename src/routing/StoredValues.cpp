/*
 * Converts between the preference store's variants and typed maps, in both directions. Reads check
 * the exact type of each value and give up at the first mismatch, so a caller gets a complete map
 * or nullopt. Nested counts reuse the flat reader for each inner map, and writes produce the same
 * variant types that the reads demand.
 */
#include "routing/StoredValues.h"

#include "platform/PreferenceStore.h"

#include <QVariantMap>

namespace StoredValues {
namespace {
std::optional<Counts> countsFrom(const QVariant& value)
{
    // An empty map passes and gives empty counts, which differs from nullopt.
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    Counts result;
    const QVariantMap map = value.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        // No numeric conversion is tried: a count stored as int or double fails the whole map.
        if (it.value().metaType().id() != QMetaType::LongLong)
            return std::nullopt;
        result.insert(it.key(), it.value().toLongLong());
    }
    return result;
}

template <typename V>
QVariantMap variantMap(const QMap<QString, V>& map)
{
    QVariantMap result;
    // fromValue keeps a qint64 as LongLong, the one type countsFrom accepts.
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(it.key(), QVariant::fromValue(it.value()));
    return result;
}
}

std::optional<Counts> counts(const PreferenceStore& store, const QString& key) { return countsFrom(store.value(key)); }

std::optional<QMap<QString, QString>> texts(const PreferenceStore& store, const QString& key)
{
    const auto map = store.mapValue(key);
    if (!map)
        return std::nullopt;
    QMap<QString, QString> result;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (it.value().metaType().id() != QMetaType::QString)
            return std::nullopt;
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

std::optional<QMap<QString, Counts>> nestedCounts(const PreferenceStore& store, const QString& key)
{
    const auto map = store.mapValue(key);
    if (!map)
        return std::nullopt;
    QMap<QString, Counts> result;
    for (auto it = map->begin(); it != map->end(); ++it) {
        auto inner = countsFrom(it.value());
        // One bad inner map discards the outer one too.
        if (!inner)
            return std::nullopt;
        result.insert(it.key(), *inner);
    }
    return result;
}

QVariantMap toVariant(const Counts& counts) { return variantMap(counts); }
QVariantMap toVariant(const QMap<QString, QString>& texts) { return variantMap(texts); }

QVariantMap toVariant(const QMap<QString, Counts>& nested)
{
    QVariantMap result;
    for (auto it = nested.begin(); it != nested.end(); ++it)
        result.insert(it.key(), toVariant(it.value()));
    return result;
}
}
