#pragma once

#include "platform/DeviceAuthenticator.h"

#include <QString>

// Authenticates the current user through PAM: one transaction per request on the global thread
// pool, its messages and answer handed back to the caller's thread. The service file
// (/etc/pam.d/<service>) normally just includes "common-auth"; without it PAM applies "other".
class PamDeviceAuthenticator final : public DeviceAuthenticator {
public:
    static inline const QString defaultService = QStringLiteral("quorspan");

    // `configDir` replaces /etc/pam.d when not empty (tests point it at their own service files).
    explicit PamDeviceAuthenticator(QString service = defaultService, QString configDir = {});

    void authenticate(const QString& password, QObject* context, Done done, Notice notice) override;

    // The transaction itself, blocking; runs on a pool thread. `userName` empty means the user
    // this process runs as. `notice` (may be empty) gets the system's messages on this thread.
    static DeviceAuthResult run(const QString& service, const QString& configDir, const QString& userName,
                                const QString& password, const Notice& notice = {});

private:
    QString m_service;
    QString m_configDir;
};
