#pragma once

// What the benches of the whole application window share: a home where first run is behind the
// user, so the window opens on the chat; the app lock in place, as the app has it; and the main
// window loaded as the app loads it.

#include "app/AppStartup.h"
#include "engine/AppLock.h"
#include "platform/FakeDeviceAuthenticator.h"
#include "platform/PreferenceStore.h"
#include "ui/onboarding/OnboardingKeys.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace AppWindowSupport {

// First run behind the user: onboarding done, the legal documents and the smart route's
// introduction seen.
inline void passFirstRun(PreferenceStore& preferences)
{
    preferences.setValue(OnboardingKeys::hasCompletedOnboarding, true);
    preferences.setValue(OnboardingKeys::legalAcceptanceVersion, 3);
    preferences.setValue(OnboardingKeys::hasSeenSmartRouteIntro, true);
}

// The app lock over a device password that is never asked, installed while this lives.
struct InstalledAppLock {
    FakeDeviceAuthenticator authenticator;
    AppLock lock;
    explicit InstalledAppLock(PreferenceStore& preferences)
        : lock(&preferences, &authenticator)
    {
        AppLock::install(&lock);
    }
    ~InstalledAppLock() { AppLock::install(nullptr); }
    InstalledAppLock(const InstalledAppLock&) = delete;
    InstalledAppLock& operator=(const InstalledAppLock&) = delete;
};

// The main window over `root`, loaded into `qml` as the app loads it; the process stops when it
// does not load.
inline QQuickWindow* loadMainWindow(QQmlApplicationEngine& qml, RootState& root)
{
    AppStartup::configureEngine(qml);
    AppStartup::chooseRendering();
    AppStartup::loadMainWindow(qml, root);
    auto* window = qml.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(qml.rootObjects().first());
    if (!window)
        qFatal("the main window did not load");
    return window;
}

} // namespace AppWindowSupport
