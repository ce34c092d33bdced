#pragma once

#include "chat/NamedEnum.h"

// The setting a provider logo tile is drawn in.
enum class ProviderLogoPresentation { plain, contained, selected, routingNode, providerCard };

template <>
struct EnumRawNames<ProviderLogoPresentation> {
    static constexpr std::array<const char*, 5> names{"plain", "contained", "selected", "routingNode", "providerCard"};
};
