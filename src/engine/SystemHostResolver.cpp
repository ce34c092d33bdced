/*
 * Turns a host name into a list of raw IPv4 and IPv6 addresses. The coroutine starts a promise,
 * hands the blocking look-up to a pool thread and awaits the future that the job fulfils, so the
 * awaiting thread stays free meanwhile. The look-up itself is static and works only on its
 * argument, so the job needs no pointer to the resolver.
 */
#include "engine/SystemHostResolver.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <QCoro/QCoroFuture>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <memory>

QCoro::Task<QList<HostResolver::Address>> SystemHostResolver::resolve(QString host) const
{
    // QThreadPool takes the job as a copyable function and QPromise can only be moved, so the
    // lambda holds it through a shared pointer. That also keeps the promise alive until the job
    // ends, even if the coroutine is gone by then.
    auto promise = std::make_shared<QPromise<QList<Address>>>();
    QFuture<QList<Address>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, host] {
        promise->addResult(resolveBlocking(host));
        promise->finish();
    });
    co_return co_await future;
}

QList<HostResolver::Address> SystemHostResolver::resolveBlocking(const QString& host)
{
    addrinfo hints {};
    hints.ai_flags = AI_ADDRCONFIG;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;

    addrinfo* answers = nullptr;
    const QByteArray name = host.toUtf8();
    // A failed look-up and one without answers both give an empty list; the error code is not
    // passed on.
    if (::getaddrinfo(name.constData(), nullptr, &hints, &answers) != 0 || answers == nullptr)
        return {};
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(answers, &::freeaddrinfo);

    QList<Address> addresses;
    for (const addrinfo* entry = answers; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addr == nullptr)
            continue;
        Address address;
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            address = {Address::Family::IPv4, QByteArray(reinterpret_cast<const char*>(&in->sin_addr), 4)};
        } else if (entry->ai_family == AF_INET6 && entry->ai_addrlen >= sizeof(sockaddr_in6)) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(entry->ai_addr);
            address = {Address::Family::IPv6, QByteArray(reinterpret_cast<const char*>(&in6->sin6_addr), 16)};
        } else {
            continue;
        }
        if (!addresses.contains(address))
            addresses.append(address);
    }
    return addresses;
}
