/*
 * Pins the exact texts that LLMError shows to users, for HTTP failures, a missing key and
 * unreadable responses. HTTP texts depend on the status code first; codes without a fixed sentence
 * show the trimmed response body, cut when it is too long. The same text must come from
 * errorDescription() and, as UTF-8, from what(), so handlers for standard exceptions see it too.
 */
#include "chat/LLMError.h"
#include "ChatTestPrinting.h"

#include <gtest/gtest.h>

namespace {
// Joins whole pieces, so a piece of several code points stays one user-perceived character per
// repeat. Zero or fewer times gives an empty text.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}
}

TEST(LLMError, HttpTextByStatus)
{
    struct Case {
        int code;
        QString body;
        QString text;
    };
    const QString noisyBody = QStringLiteral("  {\"error\":\"bad\"}\n");
    // The rows sit on the edges of the server error range: 500 and 599 get the "having trouble"
    // sentence, while 499 and 600 fall through to the general one with the body. The noisy body
    // also shows that fixed sentences leave it out and that the general text trims it. When
    // nothing is left after trimming, as for 418, a hint to retry takes its place.
    const std::vector<Case> cases {
        {401, noisyBody, "Provider rejected the API key (401). Check the key in Providers & API Keys, then retry."},
        {403, noisyBody, "Provider rejected the API key (403). Check the key in Providers & API Keys, then retry."},
        {402, noisyBody, "Provider billing issue (402). Check your provider account balance or plan."},
        {404, noisyBody, "Model or endpoint not found (404). Pick another model or verify a custom base URL."},
        {429, noisyBody, "Rate limited (429). Wait a moment, switch models, or raise your provider quota."},
        {500, noisyBody, "Provider is having trouble (500). Retry shortly or use another connected provider."},
        {503, QString(), "Provider is having trouble (503). Retry shortly or use another connected provider."},
        {599, noisyBody, "Provider is having trouble (599). Retry shortly or use another connected provider."},
        {499, noisyBody, "Provider error 499: {\"error\":\"bad\"}"},
        {600, noisyBody, "Provider error 600: {\"error\":\"bad\"}"},
        {418, QStringLiteral(" \n\r\n\t "), "Provider error 418. Retry or switch providers."},
        {400, QString(), "Provider error 400. Retry or switch providers."},
        {-1, QStringLiteral("no response"), "Provider error -1: no response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const LLMError error = LLMError::http(c.code, c.body);
        EXPECT_EQ(error.kind(), LLMError::Kind::Http);
        EXPECT_EQ(error.statusCode(), c.code);
        EXPECT_EQ(error.errorDescription(), c.text);
        EXPECT_EQ(QString::fromUtf8(error.what()), c.text);
    }
}

TEST(LLMError, LongBodyIsCutInUserPerceivedCharacters)
{
    const QString prefix = QStringLiteral("Provider error 400: ");
    const QString ellipsis(QChar(0x2026));
    // ASCII, a family emoji (five code points, one character) and a letter with a combining accent.
    for (const QString& unit : {QStringLiteral("x"), QStringLiteral("👨‍👩‍👧"), QStringLiteral("e\u0301")}) {
        SCOPED_TRACE(unit.toStdString());
        // 160 characters still fit. For the family emoji that is 1280 UTF-16 units, so a limit
        // counted in units would cut here.
        EXPECT_EQ(LLMError::http(400, repeated(unit, 160)).errorDescription(), prefix + repeated(unit, 160));
        // With two blanks at each end the body has 164 characters but is not cut, so trimming has
        // to come before counting.
        EXPECT_EQ(LLMError::http(400, QStringLiteral("\n ") + repeated(unit, 160) + QStringLiteral(" \n")).errorDescription(),
                  prefix + repeated(unit, 160));
        // One character more and the text is cut to 157 plus the ellipsis, 158 in all, and not to
        // 160.
        EXPECT_EQ(LLMError::http(400, repeated(unit, 161)).errorDescription(), prefix + repeated(unit, 157) + ellipsis);
    }
}

TEST(LLMError, NoKeyAndDecodingTexts)
{
    // The name has parentheses of its own, which must come through unchanged.
    EXPECT_EQ(LLMError::noKey(QStringLiteral("Gemini (Google)")).errorDescription(),
              "No API key for Gemini (Google). Connect a provider to continue.");
    EXPECT_EQ(LLMError::decoding(QStringLiteral("missing candidates")).errorDescription(),
              "Could not read the provider response (missing candidates). Try again or switch models.");
    // A payload that looks like a placeholder is shown as it is.
    EXPECT_EQ(LLMError::noKey(QStringLiteral("%1 %2")).errorDescription(),
              "No API key for %1 %2. Connect a provider to continue.");
}

TEST(LLMError, CanBeThrownAndCaughtAsAStandardException)
{
    try {
        throw LLMError::decoding(QStringLiteral("Streaming buffer limit exceeded (10 MB)"));
    } catch (const std::exception& error) {
        // Compares the characters, not the pointers, and does so inside the handler, while the
        // exception that owns the text is still alive.
        EXPECT_STREQ(error.what(),
                     "Could not read the provider response (Streaming buffer limit exceeded (10 MB)). Try again or switch models.");
    }
}
