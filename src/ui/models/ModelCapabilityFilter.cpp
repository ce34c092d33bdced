/*
 * Gives each picker filter its chip text and turns raw text back into a filter.
 */
#include "ui/models/ModelCapabilityFilter.h"

QString filterTitle(ModelCapabilityFilter filter)
{
    // Without a default case, switch warnings can reveal a newly added filter that has no title; a
    // value outside the enum gets a null string.
    switch (filter) {
    case ModelCapabilityFilter::all: return QStringLiteral("All");
    case ModelCapabilityFilter::connected: return QStringLiteral("Connected");
    case ModelCapabilityFilter::fast: return QStringLiteral("Fast");
    case ModelCapabilityFilter::reasoning: return QStringLiteral("Reasoning");
    case ModelCapabilityFilter::coding: return QStringLiteral("Coding");
    case ModelCapabilityFilter::vision: return QStringLiteral("Vision");
    }
    return {};
}

std::optional<ModelCapabilityFilter> modelCapabilityFilterFromRawValue(QStringView raw)
{
    return enumFromRawValue<ModelCapabilityFilter>(raw);
}
