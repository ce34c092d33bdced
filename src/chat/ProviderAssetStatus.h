#pragma once

#include "chat/NamedEnum.h"

// Where a provider's logo artwork comes from.
enum class ProviderAssetStatus { official, unresolved, quorspanNeutral, systemProvided };

template <>
struct EnumRawNames<ProviderAssetStatus> {
    static constexpr std::array<const char*, 4> names{"official", "unresolved", "quorspanNeutral", "systemProvided"};
};
