/*
 * Downloads a resource hop by hop: each URL is validated, requested once from an approved address,
 * and its response is either the answer or the source of the next URL to validate. The loop in
 * run() owns the redirect decisions, while fetchOnce() handles a single request with its time and
 * size limits. Failures inside a request are recorded in the SingleResponse before the reply is
 * aborted, so the loop sees the reason for the stop and not the abort it caused.
 */
#include "engine/PublicURLFetcher.h"

#include "engine/ScopedReply.h"
#include "platform/Logging.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QTimer>

QUOR_LOGGING_CATEGORY(lcUrlReader, "URLReader")

namespace {
// Qt buffers at most this much ahead of the reader, so the size cap also bounds memory.
constexpr qint64 readBufferBytes = 64 * 1024;

PublicURLFetcher::Outcome failure(PublicURLPolicy::Violation violation)
{
    return {std::nullopt, violation, PublicURLPolicy::description(violation)};
}

// The request goes to the approved address; the URL's own host travels in the Host header and
// is the name the server certificate must match (and the TLS server name), so a second look-up
// of the name can never redirect the connection.
QNetworkRequest requestFor(const QUrl& url, const HostResolver::Address& address)
{
    QUrl target = url;
    target.setHost(address.toHostAddress().toString());
    QNetworkRequest request(target);
    request.setRawHeader("Host", url.authority(QUrl::FullyEncoded).toLatin1());
    request.setPeerVerifyName(url.host(QUrl::FullyEncoded));
    request.setRawHeader("User-Agent", "Quorspan/1.0 URLReader");
    request.setRawHeader("Accept", "text/*, application/json, application/xml;q=0.9");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // HTTP/2 would name the address, not the host, as the request's authority.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}
}

struct PublicURLFetcher::SingleResponse {
    int statusCode = 0;
    std::optional<QByteArray> redirectLocation;
    QByteArray data;
    std::optional<PublicURLPolicy::Violation> violation;
    QString errorText; // a transport failure when not empty

    bool failed() const { return violation.has_value() || !errorText.isEmpty(); }
};

PublicURLFetcher::PublicURLFetcher() : PublicURLFetcher(HostResolver::system(), &PublicURLPolicy::isPublicAddress) {}

PublicURLFetcher::PublicURLFetcher(std::shared_ptr<const HostResolver> resolver, PublicURLPolicy::AddressCheck isAllowed)
    : m_resolver(std::move(resolver)), m_isAllowed(std::move(isAllowed))
{
}

QCoro::Task<PublicURLFetcher::Outcome> PublicURLFetcher::fetch(QString rawURL) const
{
    // The coroutine keeps its own copy of the configuration, so the fetcher may go away first.
    return run(*this, std::move(rawURL));
}

QCoro::Task<PublicURLFetcher::Outcome> PublicURLFetcher::run(PublicURLFetcher fetcher, QString rawURL)
{
    PublicURLPolicy::Result hop = co_await PublicURLPolicy::validate(rawURL, fetcher.m_resolver, fetcher.m_isAllowed);
    // `redirects` counts the hops already followed. With maxRedirects at 4, up to five requests
    // are made, and a redirect in the fifth response ends the fetch.
    for (int redirects = 0;; ++redirects) {
        if (!hop.ok()) {
            qCDebug(lcUrlReader) << "refused a hop:" << PublicURLPolicy::description(*hop.violation);
            co_return failure(*hop.violation);
        }
        // first() relies on validate() refusing an empty address list. Only this address is tried;
        // a failed connection does not move on to the others.
        const SingleResponse response = co_await fetchOnce(hop.url, hop.addresses.first());
        if (response.violation)
            co_return failure(*response.violation);
        if (!response.errorText.isEmpty())
            co_return Outcome {std::nullopt, std::nullopt, response.errorText};

        // A 3xx without a Location header is a final answer, as is a 4xx or 5xx: the caller gets
        // the status code with the body.
        const bool redirect = response.statusCode >= 300 && response.statusCode <= 399 && response.redirectLocation;
        if (!redirect)
            co_return Outcome {Result {response.statusCode, hop.url, response.data}, std::nullopt, {}};
        if (redirects == maxRedirects)
            co_return failure(PublicURLPolicy::Violation::TooManyRedirects);

        const QUrl location = QUrl::fromEncoded(*response.redirectLocation);
        const QUrl next = hop.url.resolved(location);
        if (!location.isValid() || !next.isValid() || next.isRelative())
            co_return failure(PublicURLPolicy::Violation::InvalidURL);
        hop = co_await PublicURLPolicy::validate(next.toString(QUrl::FullyEncoded), fetcher.m_resolver,
                                                 fetcher.m_isAllowed);
    }
}

QCoro::Task<PublicURLFetcher::SingleResponse> PublicURLFetcher::fetchOnce(QUrl url, HostResolver::Address address)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager.setStrictTransportSecurityEnabled(false);

    SingleResponse response;
    QTimer idle;
    QTimer total;
    // Declared after the manager, the response and the timers, so it is destroyed before them. Its
    // destructor cuts the reply's connections to the handlers below before aborting, because they
    // refer to these locals.
    ScopedReply reply(manager.get(requestFor(url, address)));
    reply->setReadBufferSize(readBufferBytes);

    // The first failure wins. It is stored before abort(), which can run these handlers again and
    // gives the reply an error of its own; the failed() check keeps that from replacing the real
    // reason.
    const auto stop = [&](std::optional<PublicURLPolicy::Violation> violation, const QString& text) {
        if (response.failed())
            return;
        response.violation = violation;
        response.errorText = text;
        reply->abort();
    };
    const auto timedOut = [&] { stop(std::nullopt, QStringLiteral("The request timed out.")); };
    const auto drain = [&] {
        idle.start();
        if (response.failed())
            return;
        // Bytes still in Qt's buffer count before they are copied: 520000 held plus 4288 waiting
        // is exactly 524288 and passes, one more byte is refused.
        if (response.data.size() + reply->bytesAvailable() > maxBodyBytes) {
            stop(PublicURLPolicy::Violation::ResponseTooLarge, {});
            return;
        }
        response.data += reply->readAll();
    };

    // The idle timer restarts whenever headers or data arrive, the total timer never does, so a
    // server that trickles bytes is still cut off after 25 seconds.
    idle.setSingleShot(true);
    idle.setInterval(idleTimeoutMs);
    total.setSingleShot(true);
    total.setInterval(totalTimeoutMs);
    QObject::connect(&idle, &QTimer::timeout, reply.get(), timedOut);
    QObject::connect(&total, &QTimer::timeout, reply.get(), timedOut);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        idle.start();
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit ends the transfer before the body is collected. A
        // missing or understated one is caught by the count in drain(); a negative one is clamped
        // to zero for the reservation.
        if (announced.isValid() && announced.toLongLong() > maxBodyBytes) {
            stop(PublicURLPolicy::Violation::ResponseTooLarge, {});
            return;
        }
        if (announced.isValid() && response.data.isEmpty())
            response.data.reserve(qBound<qint64>(0, announced.toLongLong(), maxBodyBytes));
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    idle.start();
    total.start();

    co_await reply.finished();
    idle.stop();
    total.stop();
    if (response.failed())
        co_return response;
    // Takes what is still buffered when the reply finishes. This last piece can itself cross the
    // size limit, hence the second failed() check.
    drain();
    if (response.failed())
        co_return response;

    // An HTTP error such as 404 also sets a network error but still has a response, so it goes on
    // to report its status. Only a reply without a usable HTTP response becomes a failure here.
    if (!reply.hasHttpResponse()) {
        if (reply->error() == QNetworkReply::NoError)
            response.violation = PublicURLPolicy::Violation::InvalidURL;
        else
            response.errorText = reply->errorString();
        co_return response;
    }
    response.statusCode = reply.statusCode();
    if (reply->hasRawHeader("Location"))
        response.redirectLocation = reply->rawHeader("Location");
    co_return response;
}
