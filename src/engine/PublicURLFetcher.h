#pragma once

#include "engine/PublicURLPolicy.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

// Fetches one public web resource for the URL reader tool. Every hop, the first and each
// redirect, passes the public URL policy and is then requested from one of the addresses the
// policy approved, directly (no proxy), on a manager of its own that keeps no cookies and no
// cache and follows no redirect by itself.
class PublicURLFetcher {
public:
    static constexpr qint64 maxBodyBytes = 524288;
    static constexpr int maxRedirects = 4;
    static constexpr int idleTimeoutMs = 20000;
    static constexpr int totalTimeoutMs = 25000;

    struct Result {
        int statusCode = 0;
        QUrl finalURL;
        QByteArray data;
    };

    // The fetch's answer, or the reason it failed: a policy violation, or a transport failure
    // described by `errorText`.
    struct Outcome {
        std::optional<Result> result;
        std::optional<PublicURLPolicy::Violation> violation;
        QString errorText;

        bool ok() const { return result.has_value(); }
    };

    // The production reader: the system resolver and the public-address rules.
    PublicURLFetcher();
    // A reader with a stand-in resolver and address check, as tests use for a local server.
    PublicURLFetcher(std::shared_ptr<const HostResolver> resolver, PublicURLPolicy::AddressCheck isAllowed);

    QCoro::Task<Outcome> fetch(QString rawURL) const;

private:
    struct SingleResponse;
    static QCoro::Task<Outcome> run(PublicURLFetcher fetcher, QString rawURL);
    static QCoro::Task<SingleResponse> fetchOnce(QUrl url, HostResolver::Address address);

    std::shared_ptr<const HostResolver> m_resolver;
    PublicURLPolicy::AddressCheck m_isAllowed;
};
