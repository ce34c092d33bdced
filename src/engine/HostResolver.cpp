/*
 * Converts addresses between QHostAddress and the resolver's own form, a family with raw
 * network-order bytes, and hands out one system resolver shared by the whole process.
 */
#include "engine/HostResolver.h"

#include "engine/SystemHostResolver.h"

#include <QtEndian>

HostResolver::~HostResolver() = default;

HostResolver::Address HostResolver::Address::ipv4(quint32 value)
{
    // 0x7F000001 becomes the bytes 7F 00 00 01 whatever the machine's own byte order.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return {Family::IPv4, bytes};
}

std::optional<HostResolver::Address> HostResolver::Address::fromHostAddress(const QHostAddress& address)
{
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return ipv4(address.toIPv4Address());
    case QAbstractSocket::IPv6Protocol: {
        const Q_IPV6ADDR raw = address.toIPv6Address();
        return Address{Family::IPv6, QByteArray(reinterpret_cast<const char*>(raw.c), 16)};
    }
    default:
        return std::nullopt;
    }
}

QHostAddress HostResolver::Address::toHostAddress() const
{
    // The reads below take a fixed four or sixteen bytes without knowing the array's size, so
    // length and family must agree first; a mismatch gives a null QHostAddress.
    if (family == Family::IPv4 && bytes.size() == 4)
        return QHostAddress(qFromBigEndian<quint32>(bytes.constData()));
    if (family == Family::IPv6 && bytes.size() == 16)
        return QHostAddress(reinterpret_cast<const quint8*>(bytes.constData()));
    return {};
}

std::shared_ptr<const HostResolver> HostResolver::system()
{
    static const auto instance = std::make_shared<const SystemHostResolver>();
    return instance;
}
