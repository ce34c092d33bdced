#pragma once

#include "engine/HostResolver.h"

// Name resolution through getaddrinfo. The blocking call runs on the global thread pool; the
// awaiting coroutine resumes on its own thread.
class SystemHostResolver final : public HostResolver {
public:
    QCoro::Task<QList<Address>> resolve(QString host) const override;

    // The blocking look-up: stream sockets over TCP, any family, only families the machine has
    // an address for. Duplicates are dropped, the first occurrence keeps its place.
    static QList<Address> resolveBlocking(const QString& host);
};
