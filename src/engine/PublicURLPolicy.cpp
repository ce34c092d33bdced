#include "engine/PublicURLPolicy.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {
struct IPv4Range {
    quint32 network;
    int prefixLength;
};

constexpr quint32 ipv4(quint8 a, quint8 b, quint8 c, quint8 d)
{
    return (quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | quint32(d);
}

constexpr std::array<IPv4Range, 15> blockedIPv4Ranges {{
    {ipv4(0, 0, 0, 0), 8},        // this network
    {ipv4(10, 0, 0, 0), 8},       // private use
    {ipv4(100, 64, 0, 0), 10},    // carrier-grade NAT
    {ipv4(127, 0, 0, 0), 8},      // loopback
    {ipv4(169, 254, 0, 0), 16},   // link-local, cloud metadata
    {ipv4(172, 16, 0, 0), 12},    // private use
    {ipv4(192, 0, 0, 0), 24},     // IETF protocol assignments
    {ipv4(192, 0, 2, 0), 24},     // documentation
    {ipv4(192, 88, 99, 0), 24},   // 6to4 relay anycast
    {ipv4(192, 168, 0, 0), 16},   // private use
    {ipv4(198, 18, 0, 0), 15},    // benchmarking
    {ipv4(198, 51, 100, 0), 24},  // documentation
    {ipv4(203, 0, 113, 0), 24},   // documentation
    {ipv4(224, 0, 0, 0), 4},      // multicast
    {ipv4(240, 0, 0, 0), 4},      // reserved, limited broadcast
}};

constexpr std::array<const char*, 3> blockedNames {"localhost", "localhost.localdomain", "metadata.google.internal"};
constexpr std::array<const char*, 6> blockedSuffixes {".localhost", ".local", ".localdomain", ".internal", ".home", ".lan"};

quint8 byteAt(const QByteArray& bytes, int index) { return quint8(bytes.at(index)); }

bool startsWith(const QByteArray& bytes, std::initializer_list<quint8> prefix)
{
    int index = 0;
    for (const quint8 value : prefix)
        if (byteAt(bytes, index++) != value)
            return false;
    return true;
}

// A user name or password is present when the authority holds the "@" that ends user info, even
// an empty one ("https://@host/"); the parsed user name alone cannot tell that case apart.
bool hasUserInfo(const QUrl& url)
{
    return !url.userName().isEmpty() || !url.password().isEmpty()
        || url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@'));
}

PublicURLPolicy::Result refusal(PublicURLPolicy::Violation violation)
{
    return {{}, {}, violation};
}
}

QString PublicURLPolicy::description(Violation violation)
{
    switch (violation) {
    case Violation::InvalidURL: return QStringLiteral("The URL is invalid.");
    case Violation::HttpsRequired: return QStringLiteral("URL Reader accepts HTTPS URLs only.");
    case Violation::CredentialsNotAllowed: return QStringLiteral("URLs containing credentials are not allowed.");
    case Violation::MissingHost: return QStringLiteral("The URL must include a hostname.");
    case Violation::BlockedHostname: return QStringLiteral("Local and internal hostnames are blocked.");
    case Violation::ResolutionFailed: return QStringLiteral("The hostname could not be resolved.");
    case Violation::NonPublicAddress:
        return QStringLiteral("Private, local, reserved, and metadata addresses are blocked.");
    case Violation::TooManyRedirects: return QStringLiteral("The URL redirected too many times.");
    case Violation::ResponseTooLarge: return QStringLiteral("The response exceeded the URL Reader size limit.");
    }
    return {};
}

QCoro::Task<PublicURLPolicy::Result> PublicURLPolicy::validate(QString rawURL,
                                                               std::shared_ptr<const HostResolver> resolver,
                                                               AddressCheck isAllowed)
{
    // An empty text parses as a URL without a scheme; anything else the strict parser refuses
    // is malformed.
    QUrl url(rawURL, QUrl::StrictMode);
    if (!url.isValid() && !rawURL.isEmpty())
        co_return refusal(Violation::InvalidURL);
    if (url.scheme().toLower() != QLatin1String("https"))
        co_return refusal(Violation::HttpsRequired);
    if (hasUserInfo(url))
        co_return refusal(Violation::CredentialsNotAllowed);

    // The encoded (ASCII) host is what the resolver looks up, so it is also what the name rules
    // judge: a Unicode full stop or an internationalised label cannot slip past them.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        co_return refusal(Violation::MissingHost);
    if (std::all_of(host.cbegin(), host.cend(), [](QChar c) { return c == QLatin1Char('.'); }))
        co_return refusal(Violation::InvalidURL);
    if (isBlockedHostname(host))
        co_return refusal(Violation::BlockedHostname);

    url.setScheme(QStringLiteral("https"));
    url.setFragment(QString());
    if (!url.isValid())
        co_return refusal(Violation::InvalidURL);

    const QList<IPAddress> addresses = co_await resolver->resolve(host);
    if (addresses.isEmpty())
        co_return refusal(Violation::ResolutionFailed);
    for (const IPAddress& address : addresses)
        if (!isAllowed(address))
            co_return refusal(Violation::NonPublicAddress);
    co_return Result {url, addresses, std::nullopt};
}

bool PublicURLPolicy::isBlockedHostname(const QString& lowerCasedHost)
{
    // "name." and "name" are the same host to the resolver: the absolute form must not slip past.
    QStringView name(lowerCasedHost);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    for (const char* blocked : blockedNames)
        if (name == QLatin1String(blocked))
            return true;
    for (const char* suffix : blockedSuffixes)
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    return false;
}

bool PublicURLPolicy::isPublicIPv4(const QByteArray& bytes)
{
    if (bytes.size() != 4)
        return false;
    const quint32 address = qFromBigEndian<quint32>(bytes.constData());
    for (const IPv4Range& range : blockedIPv4Ranges) {
        const quint32 mask = range.prefixLength == 0 ? 0 : ~quint32(0) << (32 - range.prefixLength);
        if ((address & mask) == (range.network & mask))
            return false;
    }
    return true;
}

bool PublicURLPolicy::isPublicIPv6(const QByteArray& bytes)
{
    if (bytes.size() != 16)
        return false;
    const QByteArray embeddedTail = bytes.mid(12, 4);
    if (startsWith(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}))
        return isPublicIPv4(embeddedTail); // IPv4-mapped
    if (startsWith(bytes, {0x00, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0}))
        return isPublicIPv4(embeddedTail); // NAT64 well-known prefix
    if ((byteAt(bytes, 0) & 0xE0) != 0x20)
        return false; // outside global unicast 2000::/3
    if (startsWith(bytes, {0x20, 0x02}))
        return isPublicIPv4(bytes.mid(2, 4)); // 6to4
    if (startsWith(bytes, {0x20, 0x01, 0x00, 0x00}))
        return false; // Teredo
    if (startsWith(bytes, {0x20, 0x01, 0x00}) && (byteAt(bytes, 3) & 0xF0) == 0x20)
        return false; // ORCHIDv2
    if (startsWith(bytes, {0x20, 0x01, 0x0D, 0xB8}))
        return false; // documentation
    return true;
}

bool PublicURLPolicy::isPublicAddress(const IPAddress& address)
{
    return address.family == IPAddress::Family::IPv4 ? isPublicIPv4(address.bytes) : isPublicIPv6(address.bytes);
}
