#pragma once

#include <QString>

// The key state of one provider as the selection summary shows it.
class ProviderSetupState final {
public:
    enum class Kind { unavailable, notConfigured, validating, connected, invalidCredential };

    static ProviderSetupState unavailable(const QString& reason) { return ProviderSetupState(Kind::unavailable, reason); }
    static ProviderSetupState notConfigured() { return ProviderSetupState(Kind::notConfigured); }
    static ProviderSetupState validating() { return ProviderSetupState(Kind::validating); }
    static ProviderSetupState connected() { return ProviderSetupState(Kind::connected); }
    static ProviderSetupState invalidCredential() { return ProviderSetupState(Kind::invalidCredential); }

    Kind kind() const { return m_kind; }
    QString reason() const { return m_reason; } // the payload of unavailable; empty otherwise
    // The reason itself for unavailable, else the state's fixed text.
    QString label() const;

    friend bool operator==(const ProviderSetupState&, const ProviderSetupState&) = default;

private:
    explicit ProviderSetupState(Kind kind, QString reason = {}) : m_kind(kind), m_reason(std::move(reason)) {}
    Kind m_kind;
    QString m_reason;
};
