#pragma once

#include "ui/shell/RootState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class PreferenceStore;
class SystemAppearance;
class QQmlApplicationEngine;

namespace AppStartup {
// The URL of the main window inside the compiled QML module.
QUrl mainQmlUrl();
// Prepares the QML engine (import path for the compiled modules) and the windows' text rendering.
void configureEngine(QQmlApplicationEngine& engine);

// The start-up before the window, in order: the one theme manager (its theme file loads in the
// background), the root state (which reads the onboarding flag), then the bundled routing
// catalog, once, on this thread (a missing catalog is silent). No engine is built here.
std::unique_ptr<RootState> prepare(PreferenceStore& preferences, RootState::EngineFactory engineFactory);
// The developer path to a page whose real entry lands later: `--open <name>` shows the page
// registered under that name on the main window's page stack. The URL of a registered name;
// none for an unknown one.
std::optional<QUrl> openablePageUrl(const QString& name);
// Adds or replaces a name (each page's folder registers its own; tests add test pages).
void registerOpenablePage(const QString& name, const QUrl& url);

// What `--open` asks for in the command line.
struct OpenRequest {
    bool requested = false; // `--open` was given
    QString name;           // empty when `--open` had no name
};
OpenRequest openRequest(const QStringList& arguments);

// Loads the main window over the root state, with `page` pushed onto its page stack when given.
void loadMainWindow(QQmlApplicationEngine& engine, RootState& root, const QUrl& page = {});
// loadMainWindow, once the window's first frame (the splash) can show what the user chose: the
// theme manager's start-up load has ended and the desktop's appearance settings (scheme, Reduce
// Motion) have answered, or `maxWaitMs` has passed, whichever comes first. At once when both are
// in already. Answers that come later still reach the window, as changes.
void loadMainWindowWhenSettled(QQmlApplicationEngine& engine, RootState& root, SystemAppearance* appearance,
                               const QUrl& page = {}, int maxWaitMs = 500);

// Whether an OpenGL renderer string (GL_RENDERER) names a rasterizer that draws on the CPU, as on
// virtual machines and remote desktops without a GPU.
bool isSoftwareRenderer(const QByteArray& renderer);
// How the scene graph draws, chosen before the first window: on a software rasterizer the window
// draws on its own thread and without a depth or stencil buffer, elsewhere Qt's choices stand. A
// render loop, depth or stencil buffer setting or scene graph the user named in the environment
// is kept.
void chooseRendering();

// Loads every QML file compiled into the application and reports the first error.
// Returns the number of failures; each is printed to stderr.
int selfTest();
}
