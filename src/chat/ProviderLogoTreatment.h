/*
 * Names the ways a provider's mark can be drawn, with a text name for each.
 */
#pragma once

#include "chat/NamedEnum.h"

// How a provider's mark is to be drawn.
enum class ProviderLogoTreatment {
    fullColor,
    adaptiveMonochrome,
    fixedLight,
    fixedDark,
    wordmark,
    genericEndpoint,
    systemSymbol,
};

template <>
struct EnumRawNames<ProviderLogoTreatment> {
    // Matched to the enumerators by position, so keep both in the same order.
    static constexpr std::array<const char*, 7> names{"fullColor", "adaptiveMonochrome", "fixedLight", "fixedDark",
                                                          "wordmark",  "genericEndpoint",    "systemSymbol"};
};
