#include "engine/TokenAccounting.h"

#include "InstalledPreferencesFixture.h"

#include <gtest/gtest.h>
#include <limits>

using TokenAccountingTest = InstalledPreferencesFixture;

TEST(TokenAccounting, CostFollowsThePriceTable)
{
    const struct {
        const char* provider;
        qint64 prompt;
        qint64 completion;
        double dollars;
    } cases[] = {
        {"anthropic", 1000, 500, 0.0105},
        {"gemini", 1'000'000, 1'000'000, 0.75},
        {"openai", 1000, 400, 0.0085}, // the routing estimate: 400 completion tokens
        {"longcat", 2'000'000, 0, 1.50},
        {"kimi-code", 0, 1'000'000, 1.50},
        {"OpenAI", 1000, 400, 0},          // ids match exactly
        {"apple-foundation", 1'000'000, 1'000'000, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TokenAccounting::costUSD(c.provider, c.prompt, c.completion), c.dollars, 1e-12) << c.provider;
}

TEST_F(TokenAccountingTest, RecordingAddsUpPerProviderAsIntegers)
{
    TokenAccounting::recordTokenUsage("openai", 100, 20);
    TokenAccounting::recordTokenUsage("openai", 5, 7);
    TokenAccounting::recordTokenUsage("apple-foundation", 3, 4); // unpriced ids still count

    EXPECT_EQ(TokenAccounting::promptTokens("openai"), 105);
    EXPECT_EQ(TokenAccounting::completionTokens("openai"), 27);
    EXPECT_EQ(store.value("tokens_prompt_openai").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(store.intValue("tokens_completion_apple-foundation"), 4);
    EXPECT_EQ(TokenAccounting::promptTokens("anthropic"), 0);
    EXPECT_FALSE(store.contains("tokens_prompt_anthropic"));
    EXPECT_EQ(TokenAccounting::costUSD("apple-foundation", 3, 4), 0);
}

TEST_F(TokenAccountingTest, AHugeCountPinsTheTotalInsteadOfWrapping)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    store.setValue("tokens_prompt_groq", max - 1);
    TokenAccounting::recordTokenUsage("groq", 10, 0);
    EXPECT_EQ(TokenAccounting::promptTokens("groq"), max);
}
