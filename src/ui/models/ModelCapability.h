#pragma once

#include "chat/NamedEnum.h"

#include <QString>
#include <optional>

// What a model can be tagged with in the picker; the raw values are the case names.
enum class ModelCapability { tools, vision, reasoning, coding, fast, local, preview, onDevice };

template <>
struct EnumRawNames<ModelCapability> {
    static constexpr std::array<const char*, 8> names{"tools", "vision",  "reasoning", "coding",
                                                      "fast",  "local",   "preview",   "onDevice"};
};

// "Tools", ..., "On-device".
QString capabilityTitle(ModelCapability capability);
// The icon name of the badge ("wrench.and.screwdriver", ...); `local` and `onDevice` share one.
QString capabilitySystemImage(ModelCapability capability);
// Drawn in the accent look in a badge row: reasoning, fast and preview.
bool isEmphasizedCapability(ModelCapability capability);
// Exactly the eight raw values, case-sensitive.
std::optional<ModelCapability> modelCapabilityFromRawValue(QStringView raw);
