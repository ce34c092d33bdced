#pragma once

#include <QString>
#include <QStringList>

// The provider-id vocabulary: lower-case ids of the sixteen known providers.
class ProviderID final {
public:
    ProviderID() = delete;

    // In the fixed order in which lists of all providers are walked.
    static const QStringList& allKnown();

    // Ids beginning with "apple" run without an API key.
    static bool needsKey(const QString& id);

    // The keyring account holding the provider's key: "llm_key_" + id.
    static QString keyName(const QString& id);
};
