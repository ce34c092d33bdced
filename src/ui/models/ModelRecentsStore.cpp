/*
 * Keeps the recently chosen models in memory and mirrors them to the preferences. The constructor
 * loads the list through reload(), and from then on record() changes the list, signals, and writes
 * it back. C++ callers and the QML singleton share one store through shared(); a caller with its
 * own store must install it before the first use, or a default one is created.
 */
#include "ui/models/ModelRecentsStore.h"

#include "platform/PreferenceStore.h"

#include <QJSEngine>
#include <algorithm>
#include <QVariantList>
#include <QVariantMap>

namespace {
ModelRecentsStore* installedStore = nullptr;

const QString providerField = QStringLiteral("p");
const QString modelField = QStringLiteral("m");

bool isMapOfStrings(const QVariant& value)
{
    // The type must match exactly; a value merely convertible to a map is refused. An empty map
    // passes here and is skipped by reload() for its lacking fields.
    if (value.metaType().id() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    return std::all_of(map.cbegin(), map.cend(),
                       [](const QVariant& field) { return field.metaType().id() == QMetaType::QString; });
}
}

ModelRecentsStore::ModelRecentsStore(PreferenceStore* preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences ? preferences : PreferenceStore::shared())
{
    reload();
}

ModelRecentsStore* ModelRecentsStore::shared()
{
    if (!installedStore)
        installedStore = new ModelRecentsStore();
    return installedStore;
}

void ModelRecentsStore::install(ModelRecentsStore* store) { installedStore = store; }

void ModelRecentsStore::record(const QString& providerID, const QString& modelID)
{
    // The list changes before the signal and the write come last, so a directly connected slot
    // sees the new order while the preferences still hold the old one.
    m_list.placeFirst(RecentModel{providerID, modelID}, limit);
    emit recentChanged();

    QVariantList stored;
    for (const RecentModel& entry : recent())
        stored.append(QVariantMap{{providerField, entry.providerID}, {modelField, entry.modelID}});
    m_preferences->setValue(key, stored);
}

void ModelRecentsStore::reload()
{
    QList<RecentModel> entries;
    const QVariantList stored = m_preferences->listValue(key).value_or(QVariantList());
    // One bad element empties the result: two good maps and a number load as nothing, while two
    // good maps and one without "m" load as two entries.
    if (std::all_of(stored.cbegin(), stored.cend(), isMapOfStrings)) {
        for (const QVariant& element : stored) {
            const QVariantMap map = element.toMap();
            if (map.contains(providerField) && map.contains(modelField))
                entries.append(RecentModel{map.value(providerField).toString(), map.value(modelField).toString()});
        }
    }
    m_list.setInitialEntries(std::move(entries));
}

ModelRecentsStore* ModelRecentsStoreForeign::create(QQmlEngine*, QJSEngine*)
{
    ModelRecentsStore* store = ModelRecentsStore::shared();
    // The store outlives every QML engine; QML must never delete it.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}
