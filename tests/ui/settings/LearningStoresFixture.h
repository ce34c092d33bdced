/*
 * Lets settings tests run code that reaches its stores through process-wide pointers, here aimed
 * at members of the fixture. SetUp() installs only the preference store; a test seeds what it
 * needs and then calls buildStores() itself.
 */
#pragma once

#include "platform/PreferenceStore.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

// Empty preferences and the three learning stores, built after whatever a test seeds into the
// preference store (as after a restart), installed as the process's own and removed afterwards.
class LearningStoresFixture : public ::testing::Test {
public:
    void SetUp() override { PreferenceStore::install(&preferences); }
    void TearDown() override
    {
        // The install calls were given raw pointers to objects this fixture owns, so all four are
        // reset here, before the members are destroyed.
        RoutingPreferenceStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        ReliabilityStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    void buildStores()
    {
        observation = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(observation.get());
        routingPreferences = std::make_unique<RoutingPreferenceStore>();
        RoutingPreferenceStore::install(routingPreferences.get());
        reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(reliability.get());
    }

    void clearPreferences()
    {
        for (const QString& key : preferences.keys())
            preferences.remove(key);
    }

    void seedObservation(const char* suffix, const QVariant& value)
    {
        preferences.setValue(RoutingObservationStore::prefix + QLatin1String(suffix), value);
    }

    static QVariantMap tally(std::initializer_list<std::pair<const char*, qint64>> entries)
    {
        QVariantMap map;
        // A key listed twice keeps its last count, because insert() replaces: {"a", 1}, {"a", 2}
        // gives a = 2.
        for (const auto& [key, count] : entries)
            map.insert(QString::fromLatin1(key), count);
        return map;
    }

    // Declared first and so destroyed last, after the three stores that were built while it was
    // installed.
    PreferenceStore preferences;
    std::unique_ptr<RoutingObservationStore> observation;
    std::unique_ptr<RoutingPreferenceStore> routingPreferences;
    std::unique_ptr<ReliabilityStore> reliability;
};
