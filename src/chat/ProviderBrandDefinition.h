#pragma once

#include "chat/ProviderAssetProvenance.h"
#include "chat/ProviderLogoOpticalProfile.h"
#include "chat/ProviderLogoTreatment.h"
#include "theme/Color.h"

#include <QString>
#include <optional>

// How one provider id is presented: names, brand colour and logo artwork.
struct ProviderBrandDefinition {
    QString id;
    QString displayName;
    std::optional<QString> companyName;
    std::optional<QString> logoAssetName;         // the light-appearance variant when a dark one exists
    std::optional<QString> darkModeLogoAssetName;
    std::optional<QString> systemSymbolName;      // drawn instead of an image asset
    ProviderLogoTreatment preferredLogoTreatment = ProviderLogoTreatment::genericEndpoint;
    std::optional<Color> officialBrandColor;
    ProviderLogoOpticalProfile opticalProfile;
    ProviderAssetProvenance assetProvenance;
    QString accessibilityLabel;

    friend bool operator==(const ProviderBrandDefinition&, const ProviderBrandDefinition&) = default;
};
