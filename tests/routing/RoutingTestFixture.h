/*
 * Sets up and clears the shared state that routing tests work on. The fixture owns the preference
 * store, the clock and four learning stores, and installs plain pointers to them for static
 * access. Preferences go in first because the learning stores read them when built, and they come
 * out last.
 */
#pragma once

#include "RoutingPrinters.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "routing/CandidateCatalogBuilder.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "routing/TTFTMetricsStore.h"

#include <gtest/gtest.h>
#include <memory>

// Every routing test starts from empty preferences, fresh learning stores, a manual clock and
// the embedded baseline catalog, and leaves nothing installed behind.
class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&preferences);
        Clock::install(&clock);
        CandidateCatalogBuilder::replaceSnapshot(ModelCatalogDocument::embeddedBaseline());
        CandidateCatalogBuilder::setResourcePath({});
        reloadStores();
    }

    void TearDown() override
    {
        // Runs before the members are destroyed, so no installed pointer outlives its object.
        RoutingPreferenceStore::install(nullptr);
        RoutingObservationStore::install(nullptr);
        ReliabilityStore::install(nullptr);
        TTFTMetricsStore::install(nullptr);
        CandidateCatalogBuilder::setResourcePath({});
        CandidateCatalogBuilder::replaceSnapshot(ModelCatalogDocument::embeddedBaseline());
        Clock::install(nullptr);
        PreferenceStore::install(nullptr);
    }

    // New instances reading what the preference store holds now, as after a restart.
    void reloadStores()
    {
        // The assignment destroys the previous store, so install() must follow directly.
        // References a test took from the old object are invalid from here on.
        observations = std::make_unique<RoutingObservationStore>();
        RoutingObservationStore::install(observations.get());
        routingPreferences = std::make_unique<RoutingPreferenceStore>();
        RoutingPreferenceStore::install(routingPreferences.get());
        reliability = std::make_unique<ReliabilityStore>();
        ReliabilityStore::install(reliability.get());
        ttftMetrics = std::make_unique<TTFTMetricsStore>();
        TTFTMetricsStore::install(ttftMetrics.get());
    }

    // Declared before the stores, so it is destroyed after them.
    PreferenceStore preferences;
    ManualClock clock;
    std::unique_ptr<RoutingObservationStore> observations;
    std::unique_ptr<RoutingPreferenceStore> routingPreferences;
    std::unique_ptr<ReliabilityStore> reliability;
    std::unique_ptr<TTFTMetricsStore> ttftMetrics;
};
