// Links in text we did not write reach the desktop only for the web and mail schemes.
#include "LogLines.h"
#include "ui/kit/LinkOpener.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {
class LinkOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler is shared by the whole process and captures this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        LinkOpener::setHandler([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override { LinkOpener::setHandler({}); }

    QStringList opened;
};

TEST_F(LinkOpenerTest, OnlyWebAndMailLinksReachTheHandler)
{
    // Upper-case schemes and blanks around the link are accepted. A link with no scheme, a web
    // link with no host and one with a blank inside the host are refused, as is the empty string.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com", true},
        {"HTTP://EXAMPLE.COM", true},
        {"mailto:a@example.com", true},
        {"  https://example.com/a?b=c#d ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"smb://host/share", false},
        {"vscode://x", false},
        {"data:text/html,x", false},
        {"notes.md", false},
        {"//example.com/x", false},
        {"http:///nohost", false},
        {"https://exa mple.com", false},
        {"", false},
    };
    for (const auto& [link, opens] : cases) {
        // Emptied for each row, so the count below is 1 or 0 for this link alone.
        opened.clear();
        EXPECT_EQ(LinkOpener::open(QString::fromUtf8(link)), opens) << link;
        EXPECT_EQ(opened.size(), opens ? 1 : 0) << link;
    }
}

TEST_F(LinkOpenerTest, ARefusedLinkLogsItsSchemeAlone)
{
    LogLines log;
    LinkOpener::open(QStringLiteral("smb://fileserver/secret-share?token=abc"));
    const QStringList lines = log.lines().filter(QStringLiteral("quorspan.links"));
    // Fatal on purpose: first() below needs a line to read, and a second line could carry what the
    // first leaves out.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("smb")));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("fileserver")));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("token")));
}
}
