#pragma once

// Optical corrections of a provider's mark; the logo views decide the units.
struct ProviderLogoOpticalProfile {
    double scale = 1;             // size factor of the mark; 1 leaves it unchanged
    double horizontalOffset = 0;
    double verticalOffset = 0;
    double minimumClearSpace = 0; // the least free space kept around the mark

    friend bool operator==(const ProviderLogoOpticalProfile&, const ProviderLogoOpticalProfile&) = default;
};
