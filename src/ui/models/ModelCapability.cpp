/*
 * Maps each model capability to its display title, icon name and emphasis, and turns raw text back
 * into a capability. The functions keep no state.
 */
#include "ui/models/ModelCapability.h"

QString capabilityTitle(ModelCapability capability)
{
    // There is no default case, so a compiler with switch warnings on can point out a capability
    // added to the enum but not here. The return after the switch covers values outside the enum
    // and gives a null string.
    switch (capability) {
    case ModelCapability::tools: return QStringLiteral("Tools");
    case ModelCapability::vision: return QStringLiteral("Vision");
    case ModelCapability::reasoning: return QStringLiteral("Reasoning");
    case ModelCapability::coding: return QStringLiteral("Coding");
    case ModelCapability::fast: return QStringLiteral("Fast");
    case ModelCapability::local: return QStringLiteral("Local");
    case ModelCapability::preview: return QStringLiteral("Preview");
    case ModelCapability::onDevice: return QStringLiteral("On-device");
    }
    return {};
}

QString capabilitySystemImage(ModelCapability capability)
{
    // A new capability needs a case here as well as in capabilityTitle(); without one its icon
    // name is a null string.
    switch (capability) {
    case ModelCapability::tools: return QStringLiteral("wrench.and.screwdriver");
    case ModelCapability::vision: return QStringLiteral("eye");
    case ModelCapability::reasoning: return QStringLiteral("brain.head.profile");
    case ModelCapability::coding: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case ModelCapability::fast: return QStringLiteral("bolt.fill");
    case ModelCapability::local:
    case ModelCapability::onDevice: return QStringLiteral("iphone");
    case ModelCapability::preview: return QStringLiteral("flask");
    }
    return {};
}

bool isEmphasizedCapability(ModelCapability capability)
{
    return capability == ModelCapability::reasoning || capability == ModelCapability::fast
        || capability == ModelCapability::preview;
}

std::optional<ModelCapability> modelCapabilityFromRawValue(QStringView raw)
{
    return enumFromRawValue<ModelCapability>(raw);
}
