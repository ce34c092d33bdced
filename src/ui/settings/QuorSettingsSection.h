#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlintegration.h>

// The eight sections of the settings window, in sidebar order. The raw values are the case
// names; the label and the symbol belong to the sidebar only.
class QuorSettingsSectionType : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsSection)
    QML_UNCREATABLE("SettingsSection only names the settings sections.")
public:
    enum class QuorSettingsSection { general, routing, providers, tools, personalization, usage, privacy, support };
    Q_ENUM(QuorSettingsSection)
};
using QuorSettingsSection = QuorSettingsSectionType::QuorSettingsSection;

namespace QuorSettingsSections {
QList<QuorSettingsSection> allCases();
QString rawValue(QuorSettingsSection section);
// Matches one of the eight raw values exactly; any other text is no section.
std::optional<QuorSettingsSection> fromRawValue(const QString& rawValue);
QString label(QuorSettingsSection section);
QString systemImage(QuorSettingsSection section);
}
