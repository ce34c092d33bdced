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

class DeviceAuthenticator {
public:
    using Done = std::function<void(const DeviceAuthResult&)>;

    virtual ~DeviceAuthenticator() = default;

    // Authenticates the current user with `password` without blocking the caller. `done` runs on
    // `context`'s thread, and not at all when `context` is destroyed before the answer.
    virtual void authenticate(const QString& password, QObject* context, Done done) = 0;

    static DeviceAuthenticator* shared();                 // the installed one, PAM when none was
    static void install(DeviceAuthenticator* authenticator); // not owned; nullptr restores PAM
};
