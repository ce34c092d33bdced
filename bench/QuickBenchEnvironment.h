#pragma once

// What a benchmark process needs for the chat screen's views: every folder below a temporary
// root, settings and keyring in memory, the window state in the temporary folder, and the theme
// over a light desktop.

#include "platform/AppPaths.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/kit/QuorTheme.h"

#include <QTemporaryDir>
#include <memory>

struct QuickBenchEnvironment {
    QTemporaryDir root;
    PreferenceStore preferences;
    MemoryKeychainStore keychain;
    std::unique_ptr<JsonSceneStateStore> sceneState;
    std::unique_ptr<FakeSystemAppearance> appearance;
    std::unique_ptr<QuorTheme> theme;

    QuickBenchEnvironment()
    {
        AppPaths::setTestRoot(root.path());
        PreferenceStore::install(&preferences);
        KeychainStore::install(&keychain);
        sceneState = std::make_unique<JsonSceneStateStore>(JsonSceneStateStore::defaultPath());
        SceneStateStore::install(sceneState.get());
        appearance = std::make_unique<FakeSystemAppearance>(&preferences);
        appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        theme = std::make_unique<QuorTheme>(nullptr, appearance.get());
        QuorTheme::install(theme.get());
    }
    ~QuickBenchEnvironment()
    {
        QuorTheme::install(nullptr);
        SceneStateStore::install(nullptr);
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
        AppPaths::setTestRoot(QString());
    }
    QuickBenchEnvironment(const QuickBenchEnvironment&) = delete;
    QuickBenchEnvironment& operator=(const QuickBenchEnvironment&) = delete;
};
