/*
 * Builds errors for a missing key, an HTTP failure or an unreadable response, and words them for
 * the user. The factories put their one detail (provider name, body or reason) into the same text
 * member, and the kind decides how errorDescription reads it. HTTP errors go on to friendlyHTTP,
 * which chooses advice by status code.
 */
#include "chat/LLMError.h"
#include "chat/GraphemeText.h"

// m_what is computed from errorDescription(), which reads the other three members. Members are
// initialised in declaration order, so m_what has to stay declared after them.
LLMError::LLMError(Kind kind, int statusCode, QString text)
    : m_kind(kind)
    , m_statusCode(statusCode)
    , m_text(std::move(text))
    , m_what(errorDescription().toUtf8())
{
}

LLMError LLMError::noKey(const QString& providerName)
{
    return LLMError(Kind::NoKey, 0, providerName);
}

LLMError LLMError::http(int statusCode, const QString& body)
{
    return LLMError(Kind::Http, statusCode, body);
}

LLMError LLMError::decoding(const QString& reason)
{
    return LLMError(Kind::Decoding, 0, reason);
}

QString LLMError::errorDescription() const
{
    switch (m_kind) {
    case Kind::NoKey:
        return QStringLiteral("No API key for %1. Connect a provider to continue.").arg(m_text);
    case Kind::Http:
        return friendlyHTTP(m_statusCode, m_text);
    case Kind::Decoding:
        return QStringLiteral("Could not read the provider response (%1). Try again or switch models.").arg(m_text);
    }
    return {};
}

QString LLMError::friendlyHTTP(int code, const QString& body)
{
    QString excerpt = GraphemeText::trimmedWhitespaceAndNewlines(body);
    // Counted in whole characters: 160 stay untouched, while 161 are cut to 157 plus the ellipsis,
    // giving 158.
    if (GraphemeText::length(excerpt) > 160)
        excerpt = GraphemeText::left(excerpt, 157) + QChar(0x2026);
    const QString status = QString::number(code);

    // The codes handled from here down to the 5xx range answer fixed advice and leave the body
    // out; 400 or 422, for example, fall through to the excerpt.
    if (code == 401 || code == 403)
        return QStringLiteral("Provider rejected the API key (%1). Check the key in Providers & API Keys, then retry.").arg(status);
    if (code == 402)
        return QStringLiteral("Provider billing issue (%1). Check your provider account balance or plan.").arg(status);
    if (code == 404)
        return QStringLiteral("Model or endpoint not found (%1). Pick another model or verify a custom base URL.").arg(status);
    if (code == 429)
        return QStringLiteral("Rate limited (%1). Wait a moment, switch models, or raise your provider quota.").arg(status);
    if (code >= 500 && code <= 599)
        return QStringLiteral("Provider is having trouble (%1). Retry shortly or use another connected provider.").arg(status);
    if (excerpt.isEmpty())
        return QStringLiteral("Provider error %1. Retry or switch providers.").arg(status);
    // The excerpt is appended instead of passed to arg(), so a "%1" inside the body stays as it
    // is.
    return QStringLiteral("Provider error %1: ").arg(status) + excerpt;
}
