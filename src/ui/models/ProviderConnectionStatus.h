#pragma once

#include "chat/NamedEnum.h"

#include <QString>
#include <optional>

// The state of one provider as a picker section header shows it. Equal when the cases are equal
// and, for unavailable, the reasons are.
class ProviderConnectionStatus final {
public:
    enum class Kind { unavailable, connected, setupRequired, onDevice, available, manage };

    static ProviderConnectionStatus unavailable(const QString& reason) { return {Kind::unavailable, reason}; }
    static ProviderConnectionStatus connected() { return {Kind::connected}; }
    static ProviderConnectionStatus setupRequired() { return {Kind::setupRequired}; }
    static ProviderConnectionStatus onDevice() { return {Kind::onDevice}; }
    static ProviderConnectionStatus available() { return {Kind::available}; }
    static ProviderConnectionStatus manage() { return {Kind::manage}; }
    // From the case name ("setupRequired", ...); the reason only counts for unavailable.
    static std::optional<ProviderConnectionStatus> fromName(const QString& name, const QString& reason = {});

    Kind kind() const { return m_kind; }
    QString reason() const { return m_reason; }
    // The word a screen reader speaks for it: "Connected", "Add Key", ..., or the reason.
    QString spokenWord() const;

    friend bool operator==(const ProviderConnectionStatus&, const ProviderConnectionStatus&) = default;

private:
    ProviderConnectionStatus(Kind kind, QString reason = {}) : m_kind(kind), m_reason(std::move(reason)) {}
    Kind m_kind;
    QString m_reason;
};

template <>
struct EnumRawNames<ProviderConnectionStatus::Kind> {
    static constexpr std::array<const char*, 6> names{"unavailable", "connected", "setupRequired",
                                                      "onDevice",    "available", "manage"};
};
