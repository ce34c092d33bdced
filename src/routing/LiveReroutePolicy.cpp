/*
 * Decides whether a failed attempt may move to another candidate, judging by the type of the
 * stored exception. Cancellation and unknown types answer no, timeouts and decoding errors yes,
 * and HTTP and transport errors depend on their code.
 */
#include "routing/LiveReroutePolicy.h"

#include "chat/LLMError.h"
#include "chat/providers/TransportError.h"
#include "routing/CancellationError.h"
#include "routing/TTFTTimeoutError.h"

bool LiveReroutePolicy::isTransientTransportFailure(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::TimeoutError:                 // timed out
    case QNetworkReply::ConnectionRefusedError:       // cannot connect to the host
    case QNetworkReply::RemoteHostClosedError:        // the connection was lost
    case QNetworkReply::NetworkSessionFailedError:    // not connected to a network
    case QNetworkReply::TemporaryNetworkFailureError: // not connected to a network
        return true;
    // Any code not listed above counts as lasting, HostNotFoundError among them.
    default:
        return false;
    }
}

bool LiveReroutePolicy::shouldReroute(const std::exception_ptr& error)
{
    if (!error)
        return false;
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught by type. No
    // exception leaves this function.
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return false;
    } catch (const TTFTTimeoutError&) {
        return true;
    } catch (const LLMError& e) {
        switch (e.kind()) {
        case LLMError::Kind::NoKey:
            return false;
        case LLMError::Kind::Http: {
            const int status = e.statusCode();
            // 429 and 503 reroute; 401 and 404 do not.
            return status == 408 || status == 429 || (status >= 500 && status <= 599);
        }
        case LLMError::Kind::Decoding:
            return true;
        }
        return false;
    } catch (const TransportError& e) {
        return isTransientTransportFailure(e.code());
    } catch (...) {
        return false;
    }
}
