#pragma once

#include <QNetworkProxy>

// From here on, a request a test makes to any host but this machine fails at once, without a
// name lookup: every connection goes through a proxy on a closed local port, and Qt never proxies
// loopback addresses, so the tests' own servers on 127.0.0.1 are reached as before. A screen that
// refreshes a real provider's model list in a test therefore never leaves the machine.
inline void keepNetworkOnLoopback()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
}
