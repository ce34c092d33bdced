#pragma once

#include <QNetworkReply>
#include <exception>

// Which failures of a streamed model call another provider might cure.
class LiveReroutePolicy {
public:
    LiveReroutePolicy() = delete;

    // Rules in order: cancellation no; first-token time-out yes; missing key no; HTTP 408, 429
    // and 5xx yes, any other status (-1, no HTTP reply, included) no; an unreadable reply yes;
    // a transport failure yes only for the four transient conditions below; anything else no.
    static bool shouldReroute(const std::exception_ptr& error);

    // The transient transport conditions: timed out, cannot connect to the host, connection
    // lost, not connected to a network. Host not found, cancellation, a bad URL, TLS and proxy
    // failures are not among them.
    static bool isTransientTransportFailure(QNetworkReply::NetworkError code);
};
