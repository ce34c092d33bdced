/*
 * Checks the privacy texts looked up from a provider id: a short host, a destination line and an
 * optional key page. The first test feeds literal ids, some of them unknown, through the three
 * lookups. The second builds the engine's own provider list and compares each short host with the
 * host of the URL that the client object itself reports, so an endpoint that moves without its
 * text fails there.
 */
#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "engine/AgentEngine.h"
#include "ui/models/ProviderPrivacy.h"

#include <gtest/gtest.h>

namespace {
TEST(ProviderPrivacy, TextsPerProviderID)
{
    // Ids match exactly, case included: "OpenAI" and the empty id get the generic "Provider" texts
    // while "openai" gets its host. A named host does not imply a key page, as longcat shows.
    const struct {
        QString id;
        QString shortHost;
        QString destination;
        bool keyPage;
    } cases[] = {
        {"custom", "Custom endpoint", "Direct to your custom endpoint", false},
        {"apple-pcc", "On-device / Apple", "On-device / Apple Private Cloud", false},
        {"apple-ondevice", "On-device / Apple", "On-device / Apple Private Cloud", false},
        {"", "Provider", "Direct to provider", false},
        {"OpenAI", "Provider", "Direct to provider", false},
        {"openai", "api.openai.com", "Direct to api.openai.com", true},
        {"anthropic", "api.anthropic.com", "Direct to api.anthropic.com", true},
        {"longcat", "api.longcat.chat", "Direct to api.longcat.chat", false},
        {"opencode", "opencode.ai", "Direct to opencode.ai", false},
        {"qwen-code", "coding-intl.dashscope.aliyuncs.com", "Direct to coding-intl.dashscope.aliyuncs.com", false},
        {"kimi-code", "api.kimi.com", "Direct to api.kimi.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(ProviderPrivacy::shortHost(c.id), c.shortHost);
        EXPECT_EQ(ProviderPrivacy::destinationHost(c.id), c.destination);
        EXPECT_EQ(ProviderPrivacy::keyURL(c.id).has_value(), c.keyPage);
    }
}

// The texts name the host the client really talks to, and every key page is a real https page.
TEST(ProviderPrivacy, HostsMatchTheClientsAndKeyPagesAreHttps)
{
    int withKeyPage = 0;
    for (const AgentEngine::ProviderPtr& provider : AgentEngine::buildProviders(QString(), QString())) {
        SCOPED_TRACE(provider->id().toStdString());
        // Stays invalid when none of the casts below matches, so a provider of another client
        // class stops the test at the assertion until it gets its own branch.
        QUrl base;
        if (auto* openAI = dynamic_cast<const OpenAICompatibleProvider*>(provider.get()))
            base = openAI->baseURL();
        else if (auto* anthropic = dynamic_cast<const AnthropicProvider*>(provider.get()))
            base = anthropic->endpoint();
        else if (auto* gemini = dynamic_cast<const GeminiProvider*>(provider.get()))
            base = gemini->baseURL();
        ASSERT_TRUE(base.isValid());
        EXPECT_EQ(ProviderPrivacy::shortHost(provider->id()), base.host());

        if (const auto page = ProviderPrivacy::keyURL(provider->id())) {
            ++withKeyPage;
            EXPECT_TRUE(page->isValid());
            EXPECT_EQ(page->scheme(), QStringLiteral("https"));
            EXPECT_FALSE(page->host().isEmpty());
        }
    }
    // Without this count the loop would also pass if keyURL returned nothing for every provider.
    // Adding or dropping a key page means changing the number.
    EXPECT_EQ(withKeyPage, 8);
}
}
