#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

// Turns a host name into the addresses it stands for. The URL reader asks the resolver once per
// hop and then connects only to an address it was given, so the answer that passed the public
// address check is the one that is used.
class HostResolver {
public:
    // One resolved address: four (IPv4) or sixteen (IPv6) bytes in network order.
    struct Address {
        enum class Family { IPv4, IPv6 };
        Family family = Family::IPv4;
        QByteArray bytes;

        static Address ipv4(quint32 value);
        static std::optional<Address> fromHostAddress(const QHostAddress& address);
        QHostAddress toHostAddress() const;

        friend bool operator==(const Address&, const Address&) = default;
    };

    virtual ~HostResolver();

    // The distinct addresses of `host` in the order the system gave them; empty when the name
    // cannot be resolved.
    virtual QCoro::Task<QList<Address>> resolve(QString host) const = 0;

    // The system resolver, shared by every caller.
    static std::shared_ptr<const HostResolver> system();
};
