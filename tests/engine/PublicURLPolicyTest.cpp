#include "engine/PublicURLPolicy.h"
#include "engine/SystemHostResolver.h"

#include "TestResolver.h"
#include "TestSupport.h"

#include <QHash>
#include <QHostAddress>
#include <gtest/gtest.h>

using Violation = PublicURLPolicy::Violation;
using Address = HostResolver::Address;

namespace {
std::shared_ptr<TestResolver> makeResolver()
{
    return std::make_shared<TestResolver>(QHash<QString, QList<Address>> {
        {QStringLiteral("example.com"), {addressOf("93.184.216.34")}},
        {QStringLiteral("dual.example"), {addressOf("93.184.216.34"), addressOf("2606:2800:220:1::1")}},
        {QStringLiteral("mixed.example"), {addressOf("93.184.216.34"), addressOf("10.1.2.3")}},
        {QStringLiteral("example.com."), {addressOf("93.184.216.34")}},
        {QStringLiteral("mixed.example."), {addressOf("93.184.216.34"), addressOf("10.1.2.3")}},
    });
}
}

TEST(PublicURLPolicy, ChecksInOrderAndRefusesBeforeResolvingWhenItCan)
{
    struct Case {
        const char* raw;
        std::optional<Violation> expected; // nullopt: accepted
        bool resolves;                    // the resolver is consulted
    };
    const Case cases[] = {
        {"http://example.com/", Violation::HttpsRequired, false},
        {"ftp://example.com/", Violation::HttpsRequired, false},
        {"example.com", Violation::HttpsRequired, false},
        {"", Violation::HttpsRequired, false},
        {"https://exa mple.com/", Violation::InvalidURL, false},
        {"https://example.com:99999/", Violation::InvalidURL, false},
        {"https://example.com/a b", Violation::InvalidURL, false},
        // Credentials are refused before the host is looked at, even an empty user.
        {"https://user@localhost/", Violation::CredentialsNotAllowed, false},
        {"https://user:secret@example.com/", Violation::CredentialsNotAllowed, false},
        {"https://@example.com/", Violation::CredentialsNotAllowed, false},
        {"https://:@example.com/", Violation::CredentialsNotAllowed, false},
        {"https://:pw@", Violation::CredentialsNotAllowed, false},
        {"https:///path", Violation::MissingHost, false},
        {"https://", Violation::MissingHost, false},
        {"https://LOCALHOST/", Violation::BlockedHostname, false},
        {"https://localhost.localdomain/", Violation::BlockedHostname, false},
        {"https://metadata.google.internal/computeMetadata/v1/", Violation::BlockedHostname, false},
        {"https://anything.internal/", Violation::BlockedHostname, false},
        {"https://app.localhost/", Violation::BlockedHostname, false},
        {"https://printer.local/", Violation::BlockedHostname, false},
        {"https://box.localdomain/", Violation::BlockedHostname, false},
        {"https://router.HOME/", Violation::BlockedHostname, false},
        {"https://nas.lan/", Violation::BlockedHostname, false},
        {"https://printer\xE3\x80\x82local/", Violation::BlockedHostname, false}, // ideographic full stop
        {"https://nowhere.example/", Violation::ResolutionFailed, true},
        {"https://mixed.example/", Violation::NonPublicAddress, true},
        // A name with one trailing dot is the same host: the name rules see it without the dot.
        {"https://localhost./", Violation::BlockedHostname, false},
        {"https://printer.local./", Violation::BlockedHostname, false},
        {"https://svc.internal./", Violation::BlockedHostname, false},
        {"https://foo.localhost./", Violation::BlockedHostname, false},
        {"https://metadata.google.internal./computeMetadata/v1/", Violation::BlockedHostname, false},
        {"https://./", Violation::InvalidURL, false},
        {"https://../", Violation::InvalidURL, false},
        {"https://localhost../", Violation::InvalidURL, false}, // an empty label, not an absolute name
        {"https://example.com./", std::nullopt, true},
        {"https://mixed.example./", Violation::NonPublicAddress, true},
        {"https://lan.example/", Violation::ResolutionFailed, true},
        {"https://dual.example/", std::nullopt, true},
        {"https://example.com/", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        auto resolver = makeResolver();
        const auto result = TestSupport::run(PublicURLPolicy::validate(QString::fromUtf8(c.raw), resolver));
        EXPECT_EQ(result.violation, c.expected);
        EXPECT_EQ(!resolver->asked().isEmpty(), c.resolves);
    }
}

TEST(PublicURLPolicy, NormalisesSchemeDropsFragmentAndKeepsTheRest)
{
    struct Case {
        const char* raw;
        const char* url;
    };
    const Case cases[] = {
        {"HTTPS://Example.COM/Path?q=1#section", "https://example.com/Path?q=1"},
        {"https://example.com:8443/a/b?x=y&z#", "https://example.com:8443/a/b?x=y&z"},
        {"hTTps://example.com", "https://example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        auto resolver = makeResolver();
        const auto result = TestSupport::run(PublicURLPolicy::validate(QString::fromLatin1(c.raw), resolver));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.url.toString(QUrl::FullyEncoded), QString::fromLatin1(c.url));
        EXPECT_EQ(resolver->asked(), QStringList {QStringLiteral("example.com")});
        EXPECT_EQ(result.addresses, QList<Address> {addressOf("93.184.216.34")});
    }
}

TEST(PublicURLPolicy, IPv4RangesAtBothBoundaries)
{
    struct Case {
        const char* address;
        bool isPublic;
    };
    const Case cases[] = {
        {"0.0.0.0", false}, {"0.255.255.255", false}, {"1.0.0.0", true},
        {"9.255.255.255", true}, {"10.0.0.0", false}, {"10.255.255.255", false}, {"11.0.0.0", true},
        {"100.63.255.255", true}, {"100.64.0.0", false}, {"100.127.255.255", false}, {"100.128.0.0", true},
        {"126.255.255.255", true}, {"127.0.0.0", false}, {"127.255.255.255", false}, {"128.0.0.0", true},
        {"169.253.255.255", true}, {"169.254.0.0", false}, {"169.254.169.254", false},
        {"169.254.255.255", false}, {"169.255.0.0", true},
        {"172.15.255.255", true}, {"172.16.0.0", false}, {"172.31.255.255", false}, {"172.32.0.0", true},
        {"191.255.255.255", true}, {"192.0.0.0", false}, {"192.0.0.255", false}, {"192.0.1.0", true},
        {"192.0.1.255", true}, {"192.0.2.0", false}, {"192.0.2.255", false}, {"192.0.3.0", true},
        {"192.88.98.255", true}, {"192.88.99.0", false}, {"192.88.99.255", false}, {"192.88.100.0", true},
        {"192.167.255.255", true}, {"192.168.0.0", false}, {"192.168.255.255", false}, {"192.169.0.0", true},
        {"198.17.255.255", true}, {"198.18.0.0", false}, {"198.19.255.255", false}, {"198.20.0.0", true},
        {"198.51.99.255", true}, {"198.51.100.0", false}, {"198.51.100.255", false}, {"198.51.101.0", true},
        {"203.0.112.255", true}, {"203.0.113.0", false}, {"203.0.113.255", false}, {"203.0.114.0", true},
        {"223.255.255.255", true}, {"224.0.0.0", false}, {"239.255.255.255", false},
        {"240.0.0.0", false}, {"255.255.255.255", false},
        {"8.8.8.8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PublicURLPolicy::isPublicAddress(addressOf(c.address)), c.isPublic);
    }
    EXPECT_FALSE(PublicURLPolicy::isPublicIPv4(QByteArray("\x08\x08\x08", 3)));
    EXPECT_FALSE(PublicURLPolicy::isPublicIPv4(QByteArray(16, '\x20')));
}

TEST(PublicURLPolicy, IPv6Rules)
{
    struct Case {
        const char* address;
        bool isPublic;
    };
    const Case cases[] = {
        {"::", false}, {"::1", false}, {"fe80::1", false}, {"fc00::1", false}, {"fd12:3456::1", false},
        {"ff02::1", false},
        {"1fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", false}, {"2000::", true},
        {"3fff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", true}, {"4000::", false},
        // IPv4-mapped and NAT64 take the verdict of their IPv4 part.
        {"::ffff:10.0.0.1", false}, {"::ffff:127.0.0.1", false}, {"::ffff:11.1.2.3", true},
        {"64:ff9b::a00:1", false}, {"64:ff9b::a9fe:a9fe", false}, {"64:ff9b::808:808", true},
        {"64:ff9b:1::808:808", false}, // local-use NAT64 prefix is outside both rules
        // 6to4 takes the verdict of the IPv4 address in bytes 2 to 5.
        {"2002:c0a8:101::", false}, {"2002:7f00:1::", false}, {"2002:b01:203::", true},
        {"2001::1", false}, {"2001:0:ffff:ffff:ffff:ffff:ffff:ffff", false}, {"2001:1::1", true}, // Teredo
        {"2001:1f::1", true}, {"2001:20::1", false}, {"2001:2f:ffff::1", false}, {"2001:30::1", true}, // ORCHIDv2
        {"2001:db7:ffff::1", true}, {"2001:db8::1", false}, {"2001:db8:ffff::1", false}, {"2001:db9::1", true},
        {"2001:2000::1", true}, {"2a00::1", true}, {"2606:4700::1111", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(PublicURLPolicy::isPublicAddress(addressOf(c.address)), c.isPublic);
    }
    EXPECT_FALSE(PublicURLPolicy::isPublicIPv6(QByteArray(15, '\x20')));
    EXPECT_FALSE(PublicURLPolicy::isPublicIPv6(QByteArray("\x08\x08\x08\x08", 4)));
}

// Numeric hosts go through the system resolver (no network is involved): every spelling the URL
// parser accepts is judged by the address it really names.
TEST(PublicURLPolicy, NonCanonicalAddressLiteralsAreJudgedByTheirAddress)
{
    struct Case {
        const char* raw;
        std::optional<Violation> expected;
    };
    const Case cases[] = {
        {"https://2130706433/", Violation::NonPublicAddress},        // decimal 127.0.0.1
        {"https://0177.0.0.1/", Violation::NonPublicAddress},        // octal
        {"https://0x7f.0.0.1/", Violation::NonPublicAddress},        // hex
        {"https://0x7f000001/", Violation::NonPublicAddress},        // one hex number
        {"https://127.1/", Violation::NonPublicAddress},             // short form
        {"https://0x7f.1/", Violation::NonPublicAddress},            // short hex form
        {"https://0xa9.0xfe.0xa9.0xfe/", Violation::NonPublicAddress}, // metadata address
        {"https://012.0.0.1/", Violation::NonPublicAddress},         // octal 10.0.0.1
        {"https://[::1]/", Violation::NonPublicAddress},
        {"https://[::ffff:7f00:1]/", Violation::NonPublicAddress},
        {"https://[::ffff:a9fe:a9fe]/", Violation::NonPublicAddress},
        {"https://0x8.0x8.0x8.0x8/", std::nullopt},                  // 8.8.8.8
        {"https://134744072/", std::nullopt},                         // 8.8.8.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto result = TestSupport::run(PublicURLPolicy::validate(QString::fromLatin1(c.raw)));
        EXPECT_EQ(result.violation, c.expected);
    }
}

TEST(SystemHostResolver, ReturnsEachAddressOnce)
{
    EXPECT_EQ(SystemHostResolver::resolveBlocking(QStringLiteral("127.0.0.1")), QList<Address> {addressOf("127.0.0.1")});
    EXPECT_TRUE(SystemHostResolver::resolveBlocking(QString()).isEmpty());
}
