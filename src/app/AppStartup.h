#pragma once

#include "ui/shell/RootState.h"

#include <QString>
#include <QUrl>
#include <memory>

class PreferenceStore;
class QQmlApplicationEngine;

namespace AppStartup {
// The URL of the main window inside the compiled QML module.
QUrl mainQmlUrl();
// Prepares the QML engine (import path for the compiled modules).
void configureEngine(QQmlApplicationEngine& engine);

// The start-up before the window, in order: the one theme manager (its theme file loads in the
// background), the root state (which reads the onboarding flag), then the bundled routing
// catalog, once, on this thread (a missing catalog is silent). No engine is built here.
std::unique_ptr<RootState> prepare(PreferenceStore& preferences, RootState::EngineFactory engineFactory);
// Loads the main window over the root state.
void loadMainWindow(QQmlApplicationEngine& engine, RootState& root);

// Loads every QML file compiled into the application and reports the first error.
// Returns the number of failures; each is printed to stderr.
int selfTest();
}
