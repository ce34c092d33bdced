#pragma once

#include "chat/ProviderAssetStatus.h"

#include <QString>

// Where a provider's logo artwork came from and how it may be drawn.
struct ProviderAssetProvenance {
    ProviderAssetStatus status = ProviderAssetStatus::unresolved;
    QString sourceSummary; // one-line credit; nothing reads it
    QString retrievalDate; // "YYYY-MM-DD"
    QString notes;

    friend bool operator==(const ProviderAssetProvenance&, const ProviderAssetProvenance&) = default;
};
