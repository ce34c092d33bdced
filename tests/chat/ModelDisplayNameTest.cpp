#include "chat/ModelDisplayName.h"
#include "ChatTestPrinting.h"

#include <gtest/gtest.h>

TEST(ModelDisplayName, FriendlyAndShortNames)
{
    struct Case {
        QString id;
        QString friendly;
        std::optional<QString> shortName; // nullopt: not checked
    };
    const std::vector<Case> cases {
        {"   ", "Model", "Model"},
        {"", "Model", "Model"},
        // The exact table comes first, and is looked up by the trimmed id.
        {"gpt-4o", "GPT-4o", "GPT-4o"},
        {" gemini-2.5-pro \n", "Gemini 2.5 Pro", "Gemini 2.5 Pro"},
        {"claude-sonnet-4-6", "Claude Sonnet 4.6", "Sonnet"},
        {"gemini-3.1-pro-preview", "Gemini 3.1 Pro", "Gemini 3.1 Pro"},
        {"grok-4.5-latest", "Grok 4.5", "Grok"},
        {"deepseek-reasoner", "DeepSeek Reasoner", "DeepSeek"},
        {"deepseek-v4-flash", "DeepSeek V4 Flash", "DeepSeek V4"},
        {"GPT-4O", "GPT 4O", "GPT 4O"}, // the table is case-sensitive; short capitals stay
        // Vendor prefixes, stripped in order and in any letter case.
        {"openai/gpt-4o", "GPT 4o", "GPT 4o"},
        {"OpenAI/GPT-4.1-mini", "GPT 4.1 Mini", "GPT 4.1 Mini"},
        {"openai/anthropic/claude-x", "Claude X", "X"},
        {"anthropic/openai/foo", "Openai/foo", "Openai/foo"},
        {"meta-llama/llama-3.3-70b", "Llama 3.3 70b", "Llama 3.3 70b"},
        {"x-ai/grok-5-latest", "Grok 5", "Grok"},
        // A decimal version glued to letters is split off.
        {"gpt4.1", "GPT 4.1", "GPT"},
        {"qwen/qwen3.5-coder", "Qwen 3.5 Coder", "Qwen 3.5 Coder"},
        {"gemini-2.0-flash-exp", "Gemini 2.0 Flash Exp", "Gemini Flash"},
        // Word rules.
        {"o3-mini", "O3 Mini", "O3 Mini"},
        {"mistral-large-V4", "Mistral Large V4", "Mistral Large"},
        {"model_name__x", "Model Name X", "Model Name X"},
        {"phi-2024-1", "Phi 2024 1", "Phi 2024"},
        // Nothing left after splitting: the trimmed id, at most 18 characters.
        {"---", "---", "---"},
        {"-_-_-_-_-_-_-_-_-_-_-_", "-_-_-_-_-_-_-_-_-_", std::nullopt},
        // Longer than 22: 20 characters, trimmed, then the ellipsis.
        {"llama-3.3-70b-instruct-turbo", "Llama 3.3 70b Instru…", std::nullopt},
        {"aaaa-bbbb-cccc-dddd-eeee", "Aaaa Bbbb Cccc Dddd…", "Aaaa Bbbb Cccc"},
        {"supercalifragilisticexpialidocious", "Supercalifragilistic…", "Supercalifrag…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(ModelDisplayName::friendly(c.id), c.friendly);
        if (c.shortName) {
            EXPECT_EQ(ModelDisplayName::shortFriendly(c.id), *c.shortName);
        }
    }
}

TEST(ModelDisplayName, ShortNamesFitFourteenCharacters)
{
    for (const char* id : {"kimi-for-coding-highspeed", "qwen3-coder-plus", "claude-haiku-4-5",
                           "llama-3.3-70b-instruct-turbo", "some-very-long-model-name-here",
                           "openrouter/free"}) {
        SCOPED_TRACE(id);
        EXPECT_LE(ModelDisplayName::shortFriendly(QString::fromUtf8(id)).size(), 14);
    }
}
