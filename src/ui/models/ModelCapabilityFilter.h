#pragma once

#include "chat/NamedEnum.h"

#include <QString>
#include <optional>

// The picker's capability filter, one chip each in this order; raw values are the case names.
enum class ModelCapabilityFilter { all, connected, fast, reasoning, coding, vision };

template <>
struct EnumRawNames<ModelCapabilityFilter> {
    static constexpr std::array<const char*, 6> names{"all", "connected", "fast", "reasoning", "coding", "vision"};
};

// The chip text: "All", "Connected", "Fast", "Reasoning", "Coding", "Vision".
QString filterTitle(ModelCapabilityFilter filter);
// Exactly the six raw values, case-sensitive; anything else is no filter.
std::optional<ModelCapabilityFilter> modelCapabilityFilterFromRawValue(QStringView raw);
