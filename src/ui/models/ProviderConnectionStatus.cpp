/*
 * Converts a case name into a status and a status into its spoken text.
 */
#include "ui/models/ProviderConnectionStatus.h"

std::optional<ProviderConnectionStatus> ProviderConnectionStatus::fromName(const QString& name, const QString& reason)
{
    const std::optional<Kind> kind = enumFromRawValue<Kind>(name);
    if (!kind)
        return std::nullopt;
    // Equality compares the reason as well, so it is dropped for other kinds: "connected" with a
    // stray reason still equals connected().
    return ProviderConnectionStatus(*kind, *kind == Kind::unavailable ? reason : QString());
}

QString ProviderConnectionStatus::spokenWord() const
{
    // Without a default label, compilers can warn when a new kind is not handled.
    switch (m_kind) {
    case Kind::unavailable: return m_reason;
    case Kind::connected: return QStringLiteral("Connected");
    case Kind::setupRequired: return QStringLiteral("Add Key");
    case Kind::onDevice: return QStringLiteral("On Device");
    case Kind::available: return QStringLiteral("Ready");
    case Kind::manage: return QStringLiteral("Manage");
    }
    return {};
}
