#pragma once

#include "chat/NamedEnum.h"

// The state a provider logo tile shows.
enum class ProviderLogoState { normal, selected, disabled, unavailable, error };

template <>
struct EnumRawNames<ProviderLogoState> {
    static constexpr std::array<const char*, 5> names{"normal", "selected", "disabled", "unavailable", "error"};
};
