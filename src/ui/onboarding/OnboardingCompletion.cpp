/*
 * Persists the outcome of first run: the legal version and completed flag go to the preference
 * store, routing is switched on through the engine, and two flags are handed to CloudPrefs.
 */
#include "ui/onboarding/OnboardingCompletion.h"

#include "engine/AgentEngine.h"
#include "engine/CloudPrefs.h"
#include "platform/PreferenceStore.h"
#include "ui/onboarding/OnboardingKeys.h"

void OnboardingCompletion::store(AgentEngine* engine)
{
    PreferenceStore* prefs = PreferenceStore::shared();
    prefs->setValue(OnboardingKeys::legalAcceptanceVersion, qint64(OnboardingKeys::requiredLegalVersion));
    // A null engine, which `record` also passes when its cast fails, skips only the routing
    // switch; completion is still stored.
    if (engine)
        engine->setSmartRoutingEnabled(true);
    prefs->setValue(OnboardingKeys::hasCompletedOnboarding, true);
    CloudPrefs::set(true, OnboardingKeys::hasCompletedOnboarding);
}

void OnboardingCompletion::record(QObject* engine) { store(qobject_cast<AgentEngine*>(engine)); }

void OnboardingCompletion::mirrorIntroSeen() { CloudPrefs::set(true, OnboardingKeys::hasSeenSmartRouteIntro); }
