/*
 * Answers from a provider id alone where a key is created and how the request destination is
 * worded. shortHost() tries the host table, then the custom id, then the Apple prefix, and ends in
 * a generic word; destinationHost() words custom and Apple ids itself and builds the rest on
 * shortHost(). An unknown id still gets a text, but no key page.
 */
#include "ui/models/ProviderPrivacy.h"
#include "ui/models/ProviderManagementModel.h"

#include "chat/providers/ProviderHosts.h"
#include "ui/models/ProviderReadiness.h"

#include <QHash>

namespace {
// Both a text to show and the mark by which destinationHost() recognises that no host is known, so
// shortHost() must return exactly this value as its fallback.
const QString genericHost = QStringLiteral("Provider");

// The consoles' API-key pages, beside the hosts of ProviderHosts. Providers without a public
// key page of their own have no row.
const QHash<QString, QString>& keyPages()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("openai"), QStringLiteral("https://platform.openai.com/api-keys")},
        {QStringLiteral("anthropic"), QStringLiteral("https://console.anthropic.com/settings/keys")},
        {QStringLiteral("gemini"), QStringLiteral("https://aistudio.google.com/app/apikey")},
        {QStringLiteral("grok"), QStringLiteral("https://console.x.ai/")},
        {QStringLiteral("mistral"), QStringLiteral("https://console.mistral.ai/api-keys")},
        {QStringLiteral("deepseek"), QStringLiteral("https://platform.deepseek.com/api_keys")},
        {QStringLiteral("openrouter"), QStringLiteral("https://openrouter.ai/keys")},
        {QStringLiteral("groq"), QStringLiteral("https://console.groq.com/keys")},
    };
    return table;
}
}

std::optional<QUrl> ProviderPrivacy::keyURL(const QString& providerID)
{
    const auto page = keyPages().constFind(providerID);
    if (page == keyPages().constEnd())
        return std::nullopt;
    // Strict parsing leaves a malformed table entry as an invalid URL instead of repairing it; the
    // optional would still hold a value.
    return QUrl(*page, QUrl::StrictMode);
}

QString ProviderPrivacy::shortHost(const QString& providerID)
{
    if (const QString host = ProviderHosts::apiHost(providerID); !host.isEmpty())
        return host;
    if (providerID == ProviderManagementModel::customID)
        return QStringLiteral("Custom endpoint");
    if (ProviderReadiness::isAppleProvider(providerID))
        return QStringLiteral("On-device / Apple");
    return genericHost;
}

QString ProviderPrivacy::destinationHost(const QString& providerID)
{
    if (providerID == ProviderManagementModel::customID)
        return QStringLiteral("Direct to your custom endpoint");
    if (ProviderReadiness::isAppleProvider(providerID))
        return QStringLiteral("On-device / Apple Private Cloud");
    const QString host = shortHost(providerID);
    // An id without a host yields "Provider" above and so "Direct to provider", not "Direct to
    // Provider".
    return host == genericHost ? QStringLiteral("Direct to provider") : QStringLiteral("Direct to ") + host;
}
