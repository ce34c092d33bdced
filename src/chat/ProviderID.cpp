/*
 * Keeps the fixed list of known provider ids and answers questions about an id from its text
 * alone, without checking that it is in the list.
 */
#include "chat/ProviderID.h"

const QStringList& ProviderID::allKnown()
{
    static const QStringList ids = {
        QStringLiteral("anthropic"),  QStringLiteral("openai"),         QStringLiteral("deepseek"),
        QStringLiteral("grok"),       QStringLiteral("mistral"),        QStringLiteral("opencode"),
        QStringLiteral("openrouter"), QStringLiteral("longcat"),        QStringLiteral("groq"),
        QStringLiteral("qwen-code"),  QStringLiteral("kimi-code"),      QStringLiteral("gemini"),
        QStringLiteral("custom"),     QStringLiteral("apple-ondevice"), QStringLiteral("apple-pcc"),
        QStringLiteral("apple-auto"),
    };
    return ids;
}

// Case-sensitive prefix match: "apple-pcc" needs no key, while "Apple" or an empty id does.
bool ProviderID::needsKey(const QString& id) { return !id.startsWith(QLatin1String("apple")); }

QString ProviderID::keyName(const QString& id) { return QStringLiteral("llm_key_") + id; }
