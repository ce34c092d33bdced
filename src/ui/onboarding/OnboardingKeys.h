#pragma once

#include <QString>

// What first run stores and the application root reads to decide between onboarding and the
// chat: one place for the three preference keys and the legal terms' required version.
namespace OnboardingKeys {
inline const QString hasCompletedOnboarding = QStringLiteral("hasCompletedOnboarding");   // Bool, absent = false
inline const QString legalAcceptanceVersion = QStringLiteral("legalAcceptanceVersion");   // integer, absent = 0
inline const QString hasSeenSmartRouteIntro = QStringLiteral("hasSeenSmartRouteIntro");   // Bool, absent = false
// The accepted legal version the root requires; a later version also passes.
inline constexpr int requiredLegalVersion = 2;
}
