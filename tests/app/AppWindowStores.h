#pragma once

#include "engine/AgentEngine.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/shell/RootState.h"

#include <memory>

// The stores the main window reaches, fresh and installed for one test, with an engine factory
// that counts its calls. Declared before the root state and the window, so those go first.
struct AppWindowStores {
    AppWindowStores()
    {
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
    }
    ~AppWindowStores()
    {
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
    int factoryCalls = 0;
};
