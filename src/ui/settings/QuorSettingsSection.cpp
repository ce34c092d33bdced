/*
 * Maps each settings section to its raw text, label and symbol through one constant table. The
 * lookups by section go through rowOf, while allCases and fromRawValue walk the table themselves.
 */
#include "ui/settings/QuorSettingsSection.h"

namespace QuorSettingsSections {
namespace {
struct Row {
    QuorSettingsSection section;
    const char* raw;
    const char* label;
    const char* symbol;
};

// The row order is the order allCases returns. A section added to the enum needs a row here, or
// rowOf would give it the texts of the first row.
constexpr Row rows[] = {
    {QuorSettingsSection::general, "general", "General", "gearshape"},
    {QuorSettingsSection::routing, "routing", "Models & Routing", "arrow.triangle.branch"},
    {QuorSettingsSection::providers, "providers", "Providers", "key.fill"},
    {QuorSettingsSection::tools, "tools", "Tools", "wrench.and.screwdriver"},
    {QuorSettingsSection::personalization, "personalization", "Personalization", "text.quote"},
    {QuorSettingsSection::usage, "usage", "Usage", "chart.bar"},
    {QuorSettingsSection::privacy, "privacy", "Privacy", "lock.shield"},
    {QuorSettingsSection::support, "support", "Support", "questionmark.circle"},
};

const Row& rowOf(QuorSettingsSection section)
{
    for (const Row& row : rows)
        if (row.section == section)
            return row;
    // Reached only by a value without a row, such as an integer cast to the enum; it then reads as
    // general.
    return rows[0];
}
} // namespace

QList<QuorSettingsSection> allCases()
{
    QList<QuorSettingsSection> sections;
    for (const Row& row : rows)
        sections.append(row.section);
    return sections;
}

QString rawValue(QuorSettingsSection section) { return QString::fromLatin1(rowOf(section).raw); }

std::optional<QuorSettingsSection> fromRawValue(const QString& rawValue)
{
    // The comparison is case-sensitive: "routing" finds its section, "Routing" finds none.
    for (const Row& row : rows)
        if (rawValue == QLatin1String(row.raw))
            return row.section;
    return std::nullopt;
}

QString label(QuorSettingsSection section) { return QString::fromUtf8(rowOf(section).label); }

QString systemImage(QuorSettingsSection section) { return QString::fromLatin1(rowOf(section).symbol); }
}
