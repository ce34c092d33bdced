#pragma once

// A stand-in for DNS, for the test programs that link the engine library.

#include "engine/HostResolver.h"

#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <functional>

// An address from its text form, e.g. "93.184.216.34" or "2606:2800:220:1::1".
inline HostResolver::Address addressOf(const char* text)
{
    return *HostResolver::Address::fromHostAddress(QHostAddress(QString::fromLatin1(text)));
}

// Answers each name by the test's own rule, or from a fixed table, and remembers every name it
// was asked for.
class TestResolver final : public HostResolver {
public:
    using Rule = std::function<QList<Address>(const QString& host)>;

    explicit TestResolver(Rule rule) : m_rule(std::move(rule)) {}

    // A name missing from the table has no addresses.
    explicit TestResolver(QHash<QString, QList<Address>> table)
        : m_rule([table = std::move(table)](const QString& host) { return table.value(host); })
    {
    }

    QCoro::Task<QList<Address>> resolve(QString host) const override
    {
        m_asked.append(host);
        co_return m_rule(host);
    }

    const QStringList& asked() const { return m_asked; }

private:
    Rule m_rule;
    mutable QStringList m_asked;
};
