#pragma once

#include "engine/HostResolver.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

// Keeps the URL reader to public HTTPS servers: checks a URL's form, scheme, credentials and
// host name, then every address the name resolves to. A model chooses these URLs, so nothing
// here may be loosened by the caller except through the resolver and the address check, which
// exist so that tests can stand a local server in for a public one.
class PublicURLPolicy {
public:
    using IPAddress = HostResolver::Address;
    using AddressCheck = std::function<bool(const IPAddress&)>;

    enum class Violation {
        InvalidURL,
        HttpsRequired,
        CredentialsNotAllowed,
        MissingHost,
        BlockedHostname,
        ResolutionFailed,
        NonPublicAddress,
        TooManyRedirects,
        ResponseTooLarge,
    };
    static QString description(Violation violation);

    // What validation gives: the URL to request and the checked addresses to connect to, or
    // the refusal.
    struct Result {
        QUrl url;
        QList<IPAddress> addresses;
        std::optional<Violation> violation;

        bool ok() const { return !violation.has_value(); }
    };

    static QCoro::Task<Result> validate(QString rawURL,
                                        std::shared_ptr<const HostResolver> resolver = HostResolver::system(),
                                        AddressCheck isAllowed = &PublicURLPolicy::isPublicAddress);

    // The name rules, judged without one trailing dot ("printer.local." is "printer.local").
    static bool isBlockedHostname(const QString& lowerCasedHost);
    static bool isPublicIPv4(const QByteArray& bytes);
    static bool isPublicIPv6(const QByteArray& bytes);
    static bool isPublicAddress(const IPAddress& address);
};
