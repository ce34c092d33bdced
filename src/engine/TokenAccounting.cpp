/*
 * Keeps two running counters per provider in the preference store and prices token counts from a
 * fixed table. Recording reads a counter, adds to it with saturation and writes it back; the
 * readers build their keys with the same functions, so both sides meet at the same entry. Pricing
 * works only on the counts passed in and never looks at the stored totals.
 */
#include "engine/TokenAccounting.h"

#include "platform/PreferenceStore.h"

#include <limits>

namespace {
qint64 storedCount(const QString& key) { return PreferenceStore::shared()->intValue(key).value_or(0); }

// A total pinned at the end of the 64-bit range stays there instead of wrapping, so a
// misreported count can never turn the totals negative or crash the process.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed: the maximum plus 1 stays the maximum, the minimum plus -1 stays the
    // minimum.
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

void addToCounter(const QString& key, qint64 count)
{
    PreferenceStore::shared()->setValue(key, QVariant::fromValue(saturatingAdd(storedCount(key), count)));
}
}

namespace TokenAccounting {
const QList<Price>& priceTable()
{
    static const QList<Price> table{
        {QStringLiteral("anthropic"), 3.00, 15.00},
        {QStringLiteral("openai"), 2.50, 15.00},
        {QStringLiteral("deepseek"), 0.14, 0.28},
        {QStringLiteral("grok"), 2.00, 6.00},
        {QStringLiteral("mistral"), 2.00, 6.00},
        {QStringLiteral("gemini"), 0.15, 0.60},
        {QStringLiteral("openrouter"), 0.15, 0.60},
        {QStringLiteral("longcat"), 0.75, 2.95},
        {QStringLiteral("groq"), 0.59, 0.79},
        {QStringLiteral("opencode"), 0.14, 0.28},
        {QStringLiteral("custom"), 0.50, 1.50},
        {QStringLiteral("qwen-code"), 0.50, 1.50},
        {QStringLiteral("kimi-code"), 0.50, 1.50},
    };
    return table;
}

QString promptKey(const QString& providerID) { return QStringLiteral("tokens_prompt_") + providerID; }
QString completionKey(const QString& providerID) { return QStringLiteral("tokens_completion_") + providerID; }

void recordTokenUsage(const QString& providerID, qint64 prompt, qint64 completion)
{
    addToCounter(promptKey(providerID), prompt);
    addToCounter(completionKey(providerID), completion);
}

qint64 promptTokens(const QString& providerID) { return storedCount(promptKey(providerID)); }
qint64 completionTokens(const QString& providerID) { return storedCount(completionKey(providerID)); }

double costUSD(const QString& providerID, qint64 prompt, qint64 completion)
{
    // For "anthropic", 1000 prompt and 200 completion tokens cost 1000 * 3.00 / 1000000 + 200 *
    // 15.00 / 1000000 = 0.003 + 0.003 = 0.006 dollars.
    for (const Price& price : priceTable()) {
        if (price.providerID == providerID) {
            return double(prompt) * price.inputPerMillion / 1'000'000.0
                + double(completion) * price.outputPerMillion / 1'000'000.0;
        }
    }
    return 0;
}
}
