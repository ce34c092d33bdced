#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The providers' public API hosts. Each client's record carries its own base URL, built from this
// table for the built-in providers, so tests and the user's own endpoint can point a record
// elsewhere without touching it.
class ProviderHosts final {
public:
    ProviderHosts() = delete;

    // The API host of a built-in provider id ("openai" -> "api.openai.com"); empty for any other.
    static QString apiHost(const QString& providerID);

    // "https://" + the provider's API host + `path`, e.g. base("openai", "/v1").
    static QUrl base(const QString& providerID, const QString& path);

    // The five regional bases of the "qwen-code" provider, in the order a call tries them: the
    // Asia-Pacific (south-east) token-plan endpoint, the international coding endpoint (the
    // preset's own base), the mainland coding endpoint, the international general endpoint and
    // the mainland general endpoint.
    static QList<QUrl> qwenCodeRegionalBases();
};
