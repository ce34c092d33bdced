/*
 * Translates raw strings from QML into enum cases and returns their titles, symbols and emphasis.
 * Each look-up converts first and asks the enum's free function only when a case was found.
 */
#include "ui/models/ModelVocabulary.h"

#include "ui/models/ModelCapability.h"
#include "ui/models/ModelCapabilityFilter.h"

QStringList ModelVocabulary::filters()
{
    QStringList raws;
    for (ModelCapabilityFilter filter : allEnumCases<ModelCapabilityFilter>())
        raws.append(rawValue(filter));
    return raws;
}

QString ModelVocabulary::filterTitle(const QString& filter)
{
    const auto value = modelCapabilityFilterFromRawValue(filter);
    // The leading :: is needed because the member of the same name hides the free function;
    // capabilityTitle() below needs it too.
    return value ? ::filterTitle(*value) : QString();
}

QString ModelVocabulary::capabilityTitle(const QString& capability)
{
    const auto value = modelCapabilityFromRawValue(capability);
    return value ? ::capabilityTitle(*value) : QString();
}

QString ModelVocabulary::capabilitySymbol(const QString& capability)
{
    const auto value = modelCapabilityFromRawValue(capability);
    return value ? capabilitySystemImage(*value) : QString();
}

bool ModelVocabulary::isEmphasized(const QString& capability)
{
    const auto value = modelCapabilityFromRawValue(capability);
    return value && isEmphasizedCapability(*value);
}
