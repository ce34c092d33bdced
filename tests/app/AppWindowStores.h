#pragma once

#include "engine/AgentEngine.h"
#include "engine/AppLock.h"
#include "platform/FakeDeviceAuthenticator.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/shell/RootState.h"

#include <memory>

// The stores the main window reaches (the app lock among them), fresh and installed for one test, with an engine factory
// that counts its calls. Declared before the root state and the window, so those go first.
struct AppWindowStores {
    AppWindowStores()
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        AppLock::install(&lock);
    }
    ~AppWindowStores()
    {
        AppLock::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
    }
    AppWindowStores(const AppWindowStores&) = delete;
    AppWindowStores& operator=(const AppWindowStores&) = delete;

    RootState::EngineFactory engineFactory()
    {
        return [this] {
            ++factoryCalls;
            return std::make_unique<AgentEngine>();
        };
    }

    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    // The app lock over these preferences, authenticating against a script instead of PAM.
    FakeDeviceAuthenticator authenticator;
    AppLock lock{&prefs, &authenticator};
    int factoryCalls = 0;
};
