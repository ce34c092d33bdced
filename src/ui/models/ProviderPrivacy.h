#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// Where a provider lives, as every screen states it: where the user gets a key and where the
// requests go. Exact, case-sensitive comparisons on the id. The hosts come from the table the
// clients build their base URLs from, so the texts and the traffic can never disagree.
class ProviderPrivacy final {
public:
    ProviderPrivacy() = delete;

    // The provider's published page for creating API keys (https); none for other ids.
    static std::optional<QUrl> keyURL(const QString& providerID);
    // The API host of a built-in provider, "Custom endpoint", "On-device / Apple" or "Provider".
    static QString shortHost(const QString& providerID);
    // "Direct to api.openai.com", "Direct to your custom endpoint", ...
    static QString destinationHost(const QString& providerID);
};
