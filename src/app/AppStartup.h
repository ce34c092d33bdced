#pragma once

#include <QString>
#include <QUrl>

class QQmlApplicationEngine;

namespace AppStartup {
// The URL of the main window inside the compiled QML module.
QUrl mainQmlUrl();
// Prepares the QML engine (import path for the compiled modules).
void configureEngine(QQmlApplicationEngine& engine);
// Loads every QML file compiled into the application and reports the first error.
// Returns the number of failures; each is printed to stderr.
int selfTest();
}
