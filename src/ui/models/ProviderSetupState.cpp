/*
 * Gives each setup state its text through a switch without a default, which lets compilers warn
 * about a Kind left out.
 */
#include "ui/models/ProviderSetupState.h"

QString ProviderSetupState::label() const
{
    switch (m_kind) {
    case Kind::unavailable: return m_reason;
    case Kind::notConfigured: return QStringLiteral("Not configured");
    case Kind::validating: return QStringLiteral("Validating");
    case Kind::connected: return QStringLiteral("Connected");
    case Kind::invalidCredential: return QStringLiteral("Invalid credential");
    }
    return {};
}
