#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// What finishing first run with the legal terms accepted stores: the accepted legal version,
// Vidod Urara switched on, and the completed flag (also handed to the preference mirror); and
// what the introduction's finish hands to the mirror.
class OnboardingCompletion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // `engine` is the application's AgentEngine.
    Q_INVOKABLE void record(QObject* engine);
    static void store(AgentEngine* engine);
    // Offers the Vidod Urara introduction's seen flag to the preference mirror once the shell has
    // stored it. The mirror keeps no copy of that key, so the shell's write stays the only one.
    Q_INVOKABLE void mirrorIntroSeen();
};
