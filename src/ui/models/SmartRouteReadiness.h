#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class AgentEngine;

// The one-line state of Vidod Urara: off, on without a usable provider, unable to run, or on with
// n providers it may choose from.
class SmartRouteReadiness final {
public:
    enum class Kind { disabled, noProviders, unavailable, ready };

    static SmartRouteReadiness disabled() { return SmartRouteReadiness(Kind::disabled, 0); }
    static SmartRouteReadiness noProviders() { return SmartRouteReadiness(Kind::noProviders, 0); }
    static SmartRouteReadiness unavailable() { return SmartRouteReadiness(Kind::unavailable, 0); }
    static SmartRouteReadiness ready(int providerCount) { return SmartRouteReadiness(Kind::ready, providerCount); }

    // Off gives disabled. On, walks the available providers in order, leaves "custom" out whether
    // keyed or not, and counts those passing the connected test. Never gives unavailable.
    static SmartRouteReadiness resolve(AgentEngine& engine);
    static SmartRouteReadiness resolve(bool smartRoutingEnabled, const QStringList& availableProviderIDs,
                                       const QSet<QString>& connectedProviderIDs);

    Kind kind() const { return m_kind; }
    int providerCount() const { return m_count; } // the payload of ready; 0 otherwise
    QString label() const;

    friend bool operator==(const SmartRouteReadiness&, const SmartRouteReadiness&) = default;

private:
    SmartRouteReadiness(Kind kind, int count) : m_kind(kind), m_count(count) {}
    Kind m_kind;
    int m_count;
};
