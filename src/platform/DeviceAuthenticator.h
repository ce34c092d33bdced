#pragma once

#include <QObject>
#include <QString>
#include <functional>

// Device-owner authentication: "is the person at the keyboard the owner of this account?".
// One request is one transaction with the system; its answer arrives later on the caller's thread.
struct DeviceAuthResult {
    enum class Outcome {
        Success,     // the system accepted the password
        Failed,      // the system answered no
        Unavailable, // authentication cannot be done on this system; `message` says why
        Error,       // the transaction broke off; `message` says why
    };
    Outcome outcome = Outcome::Error;
    QString message;
};

// What the system says to the person while it checks: "Place your finger on the reader.", or why
// the account is refused for now. Never an echo of what was typed.
struct DeviceAuthMessage {
    enum class Kind { Info, Error };
    Kind kind = Kind::Info;
    QString text;
};

class DeviceAuthenticator {
public:
    using Done = std::function<void(const DeviceAuthResult&)>;
    using Notice = std::function<void(const DeviceAuthMessage&)>;

    virtual ~DeviceAuthenticator() = default;

    // Authenticates the current user with `password` without blocking the caller. `notice` (may
    // be empty) runs for each message the system gives during the request, in order and before
    // `done`. Both run on `context`'s thread, and not at all once `context` is destroyed.
    virtual void authenticate(const QString& password, QObject* context, Done done, Notice notice) = 0;

    static DeviceAuthenticator* shared();                 // the installed one, PAM when none was
    static void install(DeviceAuthenticator* authenticator); // not owned; nullptr restores PAM
};
