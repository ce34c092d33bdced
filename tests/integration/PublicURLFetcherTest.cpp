/*
 * Runs PublicURLFetcher, and the reader tool that uses it, against a local TLS server to check
 * redirects, policy refusals, the body limit, certificate names and error statuses. A request goes
 * through a fake resolver that maps the test names to loopback, then an address rule that admits
 * that one address, then a TLS handshake that can succeed because the suite adds its own authority
 * to Qt's default configuration. The fixture gives each test a newly started server, and a test
 * sets its handler before it fetches.
 */
#include "engine/BuiltInTools.h"
#include "engine/PublicURLFetcher.h"

#include "TestResolver.h"
#include "TestSupport.h"
#include "TlsTestServer.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <gtest/gtest.h>

using Violation = PublicURLPolicy::Violation;
using Address = HostResolver::Address;

namespace {
// The test names lead to the local server, one to a private address.
std::shared_ptr<TestResolver> testNames()
{
    // The private name must be tested first, because it also ends in ".test" and would otherwise
    // lead to loopback. Other names get an empty list, which is how nowhere.example comes to fail
    // at resolution.
    return std::make_shared<TestResolver>([](const QString& host) {
        if (host == QLatin1String("private.reader.test"))
            return QList<Address> {addressOf("10.0.0.1")};
        if (host.endsWith(QLatin1String(".test")) || host == QLatin1String("wrong.example"))
            return QList<Address> {addressOf("127.0.0.1")};
        return QList<Address> {};
    });
}

// The public rules, with the one exception that lets the local server stand in for the web.
bool publicOrTestServer(const Address& address)
{
    return address == addressOf("127.0.0.1") || PublicURLPolicy::isPublicAddress(address);
}

using TlsReply = TlsTestServer::Reply;

// The location is sent as given, so callers can pass absolute, relative or scheme-relative forms.
// The -1 announces the real body length, and the final false closes the connection after the
// reply.
TlsReply redirectTo(const QByteArray& location, int status = 302)
{
    return TlsReply {status, {{"Location", location}}, "moved", true, -1, false};
}
}

// The credentials are made once for the suite, since that takes three openssl runs. The server is
// an ordinary member, so every test begins with an empty request log and its own port.
class PublicURLFetcherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // wrong.example resolves to the same server but is left out here, which is what the
        // certificate name test depends on.
        s_credentials = new TlsTestServer::Credentials(TlsTestServer::makeCredentials(
            {QStringLiteral("reader.test"), QStringLiteral("a.reader.test"), QStringLiteral("b.reader.test")}));
        // Kept so that the teardown can put back the process-wide default; without it the test
        // authority would stay trusted in suites that run later.
        s_savedConfiguration = new QSslConfiguration(QSslConfiguration::defaultConfiguration());
        QSslConfiguration trusting = *s_savedConfiguration;
        trusting.addCaCertificates({s_credentials->authority});
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    static void TearDownTestSuite()
    {
        QSslConfiguration::setDefaultConfiguration(*s_savedConfiguration);
        delete s_savedConfiguration;
        delete s_credentials;
    }

    void SetUp() override
    {
        // makeCredentials() reports trouble through this string. A fatal failure in SetUp() keeps
        // the test body from running with unusable credentials.
        ASSERT_TRUE(s_credentials->error.isEmpty()) << s_credentials->error.toStdString();
        ASSERT_TRUE(server.start(*s_credentials));
    }

    QByteArray url(const char* host, const char* path) const
    {
        // The port is picked by the system when the server starts, so URLs can be built only after
        // SetUp().
        return "https://" + QByteArray(host) + ':' + QByteArray::number(server.port()) + path;
    }

    PublicURLFetcher::Outcome fetch(const QByteArray& rawURL)
    {
        const PublicURLFetcher fetcher(testNames(), &publicOrTestServer);
        return TestSupport::run(fetcher.fetch(QString::fromLatin1(rawURL)));
    }

    static inline TlsTestServer::Credentials* s_credentials = nullptr;
    static inline QSslConfiguration* s_savedConfiguration = nullptr;
    TlsTestServer server;
};

TEST_F(PublicURLFetcherTest, FollowsFourRedirectsResolvingRelativeLocationsAndSendsOnlyItsHeaders)
{
    // The hops use a different form of location each: absolute to a.reader.test, then "/r2" on the
    // same host, then "r3?x=1" resolved against /r2 to give /r3?x=1, then
    // "//b.reader.test:port/r4", which keeps https. That makes four redirects and five requests.
    server.setHandler([this](const TlsTestServer::Request& request) {
        if (request.path == "/r0")
            return redirectTo(url("a.reader.test", "/r1"));
        if (request.path == "/r1") {
            // The cookie is set for the whole host, and the next two requests go to that same
            // host, so a client that stored cookies would send it back and fail the check below.
            TlsReply reply = redirectTo("/r2", 301);
            reply.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc; Path=/")));
            return reply;
        }
        if (request.path == "/r2")
            return redirectTo("r3?x=1", 307);
        if (request.path == "/r3?x=1")
            return redirectTo("//b.reader.test:" + QByteArray::number(server.port()) + "/r4", 308);
        // An hour of freshness would entitle a caching client to reuse this reply, which the
        // second fetch of /r4 at the end would reveal.
        return TlsReply {200, {{"Cache-Control", "max-age=3600"}}, "done", true, -1, false};
    });

    // The fragment must be dropped before sending: "/r0#fragment" would match no branch of the
    // handler, get "done" at once and end on the wrong final URL.
    const auto outcome = fetch(url("reader.test", "/r0#fragment"));
    ASSERT_TRUE(outcome.ok()) << outcome.errorText.toStdString();
    EXPECT_EQ(outcome.result->statusCode, 200);
    EXPECT_EQ(outcome.result->data, "done");
    EXPECT_EQ(outcome.result->finalURL.toString(), QString::fromLatin1(url("b.reader.test", "/r4")));

    // The connection went to the address the policy approved, while the name still reached the
    // server as the Host header (and was the name the certificate had to match).
    const QList<TlsTestServer::Request> requests = server.requests();
    // The three middle entries are equal because the relative locations keep the host of the page
    // that sent them.
    const QList<QByteArray> expectedHosts {"reader.test", "a.reader.test", "a.reader.test", "a.reader.test", "b.reader.test"};
    ASSERT_EQ(requests.size(), expectedHosts.size());
    for (int i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].path.toStdString());
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].header("Host"), expectedHosts[i] + ':' + QByteArray::number(server.port()));
        EXPECT_EQ(requests[i].header("User-Agent"), "Quorspan/1.0 URLReader");
        EXPECT_EQ(requests[i].header("Accept"), "text/*, application/json, application/xml;q=0.9");
        EXPECT_FALSE(requests[i].hasHeader("Cookie"));
    }

    // Nothing is answered from a cache: the same URL asked again reaches the server again.
    ASSERT_TRUE(fetch(url("b.reader.test", "/r4")).ok());
    // Five requests from the redirect chain plus this one.
    EXPECT_EQ(server.requests().size(), 6);
}

TEST_F(PublicURLFetcherTest, AFifthRedirectFails)
{
    server.setHandler([](const TlsTestServer::Request& request) {
        // Drops the slash and counts up, so "/0" leads to "/1", "/1" to "/2" and so on without
        // end; only the fetcher's limit stops the chain.
        const int step = request.path.mid(1).toInt();
        return redirectTo("/" + QByteArray::number(step + 1));
    });
    const auto outcome = fetch(url("reader.test", "/0"));
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.violation, Violation::TooManyRedirects);
    EXPECT_EQ(outcome.errorText, QStringLiteral("The URL redirected too many times."));
    // /0 to /4 are requested. The reply to /4 is the fifth redirect, so /5 is never asked for.
    EXPECT_EQ(server.requests().size(), 5);
}

TEST_F(PublicURLFetcherTest, EveryRedirectHopPassesThePolicyAgain)
{
    struct Case {
        QByteArray location;
        Violation expected;
    };
    // The locations that carry a port use that of the fixture's server, while a separate hopServer
    // sends the redirect.
    const QByteArray port = QByteArray::number(server.port());
    const Case cases[] = {
        {"http://reader.test:" + port + "/plain", Violation::HttpsRequired},
        {"https://printer.local/", Violation::BlockedHostname},
        {"https://private.reader.test:" + port + "/", Violation::NonPublicAddress},
        {"https://nowhere.example/", Violation::ResolutionFailed},
        {"https://user@reader.test:" + port + "/", Violation::CredentialsNotAllowed},
        {"https://[::1]:" + port + "/", Violation::ResolutionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        // A new server for each case keeps the count below at exactly one, the /start request.
        TlsTestServer hopServer;
        ASSERT_TRUE(hopServer.start(*s_credentials));
        hopServer.setHandler([&](const TlsTestServer::Request&) { return redirectTo(c.location); });
        const auto outcome = fetch("https://reader.test:" + QByteArray::number(hopServer.port()) + "/start");
        EXPECT_EQ(outcome.violation, c.expected);
        EXPECT_EQ(outcome.errorText, PublicURLPolicy::description(c.expected));
        EXPECT_EQ(hopServer.requests().size(), 1);
    }
}

TEST_F(PublicURLFetcherTest, BodyCapWithAndWithoutAnnouncedLength)
{
    struct Case {
        const char* name;
        qint64 size;
        bool announce;
        qint64 announced; // -1: the real size
        bool keepOpen;
        bool accepted;
    };
    // The cap is 524288 bytes (512 * 1024) and is inclusive: that size passes and 524289 fails.
    // Without an announced length the fetcher has to count the bytes as the chunks arrive.
    const Case cases[] = {
        {"announced, at the cap", 524288, true, -1, false, true},
        {"announced, one byte over", 524289, true, -1, false, false},
        {"chunked, at the cap", 524288, false, -1, false, true},
        {"chunked, one byte over", 524289, false, -1, false, false},
        // Refused from the head alone: the server never sends the promised body nor closes.
        {"announced 600000, body withheld", 16, true, 600000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setHandler([&](const TlsTestServer::Request&) {
            // An announced value of -1 sends the true size; 600000 is sent in the head although
            // only 16 bytes follow and the connection stays open.
            return TlsReply {200, {{"Content-Type", "text/plain"}}, QByteArray(c.size, 'x'), c.announce, c.announced, c.keepOpen};
        });
        const auto outcome = fetch(url("reader.test", "/big"));
        EXPECT_EQ(outcome.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(outcome.result->data.size(), c.size);
        } else {
            EXPECT_EQ(outcome.violation, Violation::ResponseTooLarge);
            EXPECT_EQ(outcome.errorText, QStringLiteral("The response exceeded the URL Reader size limit."));
        }
    }
}

TEST_F(PublicURLFetcherTest, ErrorStatusesAndUnfollowedRedirectsAreOrdinaryResults)
{
    struct Case {
        int status;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    // A 302 without a Location has nowhere to lead, so it is returned like a page. The 401 carries
    // a challenge to check that its body comes back as the result too.
    const Case cases[] = {
        {302, {}},
        {404, {}},
        {500, {}},
        {401, {{"WWW-Authenticate", "Basic realm=\"x\""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        server.setHandler([&](const TlsTestServer::Request&) { return TlsReply {c.status, c.headers, "page body", true, -1, false}; });
        const auto outcome = fetch(url("reader.test", "/page"));
        ASSERT_TRUE(outcome.ok()) << outcome.errorText.toStdString();
        EXPECT_EQ(outcome.result->statusCode, c.status);
        EXPECT_EQ(outcome.result->data, "page body");
        EXPECT_EQ(outcome.result->finalURL.toString(), QString::fromLatin1(url("reader.test", "/page")));
    }
}

TEST_F(PublicURLFetcherTest, TheCertificateMustNameTheHost)
{
    server.setHandler([](const TlsTestServer::Request&) { return TlsReply {200, {}, "secret", true, -1, false}; });
    // The name resolves to the admitted address, so the fetch gets past the policy and fails only
    // at the certificate.
    const auto outcome = fetch(url("wrong.example", "/"));
    EXPECT_FALSE(outcome.ok());
    // A TLS failure is no policy violation, so callers have only errorText to go by.
    EXPECT_FALSE(outcome.violation.has_value());
    EXPECT_FALSE(outcome.errorText.isEmpty());
    // The handshake failed before any HTTP was sent, so the server logged no request.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(PublicURLFetcherTest, TheReaderToolAnswersWithStatusFinalURLAndText)
{
    server.setHandler([](const TlsTestServer::Request& request) {
        if (request.path == "/old")
            return redirectTo("/page");
        if (request.path == "/page")
            return TlsReply {200, {{"Content-Type", "text/html"}}, "<html><p>a</p>\n\n<p>b</p></html>", true, -1, false};
        // Sent in chunks, so the tool is also tried on a reply without a Content-Length.
        return TlsReply {404, {{"Content-Type", "text/plain"}}, "gone\n", false, -1, false};
    });
    BuiltInTools tools(nullptr, BuiltInTools::defaultWebSearchBaseURL(),
                       PublicURLFetcher(testNames(), &publicOrTestServer));
    BuiltInTools::Settings settings;
    settings.urlReaderToolEnabled = true;
    struct Case {
        QByteArray path;
        ToolResult expected;
    };
    // /old must report the URL of /page, where the redirect ended. The HTML loses its tags and
    // each run of white space becomes one space, giving " a b ", while the plain text keeps its
    // newline. A 404 counts as a failed tool call but still hands over the text. The keys stand in
    // alphabetical order, as QJsonObject keeps them.
    const Case cases[] = {
        {"/old", {true, QStringLiteral("HTTP 200"),
                  QStringLiteral("{\"status\":200,\"text\":\" a b \",\"url\":\"%1\"}").arg(QString::fromLatin1(url("reader.test", "/page")))}},
        {"/missing", {false, QStringLiteral("HTTP 404"),
                      QStringLiteral("{\"status\":404,\"text\":\"gone\\n\",\"url\":\"%1\"}").arg(QString::fromLatin1(url("reader.test", "/missing")))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QJsonObject arguments {{QStringLiteral("url"), QString::fromLatin1(url("reader.test", c.path))}};
        const LLMToolCall call {QStringLiteral("1"), QStringLiteral("fetch_url"),
                                QString::fromUtf8(QJsonDocument(arguments).toJson()), std::nullopt};
        EXPECT_EQ(TestSupport::run(tools.executeTool(call, settings)), c.expected);
    }
}
