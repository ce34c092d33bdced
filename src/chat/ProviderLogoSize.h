#pragma once

#include "chat/NamedEnum.h"

// How large a provider logo tile is drawn.
enum class ProviderLogoSize { compact, small, medium, large, hero, header, list };

template <>
struct EnumRawNames<ProviderLogoSize> {
    static constexpr std::array<const char*, 7> names{"compact", "small", "medium", "large", "hero", "header", "list"};
};
