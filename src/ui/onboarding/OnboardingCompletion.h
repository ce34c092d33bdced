#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// What finishing first run with the legal terms accepted stores: the accepted legal version,
// Vidod Urara switched on, and the completed flag (also handed to the preference mirror).
class OnboardingCompletion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // `engine` is the application's AgentEngine.
    Q_INVOKABLE void record(QObject* engine);
    static void store(AgentEngine* engine);
};
