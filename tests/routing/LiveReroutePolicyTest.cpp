/*
 * Decides, error by error, whether a failed request may move on to another model. Every case goes
 * through reroutes(), which wraps a concrete error the way LiveReroutePolicy receives it, as an
 * exception pointer. The tests cover HTTP statuses, other error types and network error codes.
 */
#include "chat/LLMError.h"
#include "chat/providers/TransportError.h"
#include "routing/CancellationError.h"
#include "routing/LiveReroutePolicy.h"
#include "routing/TTFTTimeoutError.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// std::make_exception_ptr stores a copy of the static type E, so pass the concrete error and not a
// reference to its base class, which would slice it.
template <typename E>
bool reroutes(const E& error)
{
    return LiveReroutePolicy::shouldReroute(std::make_exception_ptr(error));
}
}

TEST(LiveReroutePolicy, HttpStatuses)
{
    // Retryable statuses are 408, 429 and 500 to 599; the next loop tries 499 and 600, just
    // outside that range.
    for (int status : {408, 429, 500, 503, 599})
        EXPECT_TRUE(reroutes(LLMError::http(status, "body"))) << status;
    for (int status : {-1, 400, 401, 403, 404, 499, 600})
        EXPECT_FALSE(reroutes(LLMError::http(status, "body"))) << status;
}

TEST(LiveReroutePolicy, ErrorKindsInRuleOrder)
{
    EXPECT_FALSE(reroutes(CancellationError()));
    EXPECT_TRUE(reroutes(TTFTTimeoutError(10, "openai", "gpt-5.4")));
    EXPECT_FALSE(reroutes(LLMError::noKey("Claude")));
    EXPECT_TRUE(reroutes(LLMError::decoding("missing candidates")));
    EXPECT_FALSE(reroutes(std::runtime_error("something else")));
    // An int is not a std::exception, so a handler for that base class alone would let it escape.
    EXPECT_FALSE(reroutes(42));
    // Rethrowing a null exception pointer is undefined, so it has to be answered before any
    // rethrow.
    EXPECT_FALSE(LiveReroutePolicy::shouldReroute(nullptr));
}

// Five codes are accepted for four conditions because two of them mean offline. A proxy timeout is
// refused although a plain timeout is accepted.
TEST(LiveReroutePolicy, OnlyTheFourTransientTransportConditions)
{
    const std::pair<QNetworkReply::NetworkError, bool> cases[] = {
        {QNetworkReply::TimeoutError, true},                 // timed out
        {QNetworkReply::ConnectionRefusedError, true},       // cannot connect to the host
        {QNetworkReply::RemoteHostClosedError, true},        // connection lost
        {QNetworkReply::NetworkSessionFailedError, true},    // offline
        {QNetworkReply::TemporaryNetworkFailureError, true}, // offline
        {QNetworkReply::HostNotFoundError, false},
        {QNetworkReply::OperationCanceledError, false},
        {QNetworkReply::ProtocolUnknownError, false},        // a bad URL
        {QNetworkReply::SslHandshakeFailedError, false},
        {QNetworkReply::ProxyTimeoutError, false},
        {QNetworkReply::UnknownNetworkError, false},
        {QNetworkReply::ContentNotFoundError, false},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(reroutes(TransportError(code, "description")), expected) << int(code);
}
