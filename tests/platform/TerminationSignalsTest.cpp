#include "platform/TerminationSignals.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

namespace {
bool handledByDefault(int signalNumber)
{
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}
}

// Each signal a logout, a shutdown or a terminal sends reaches the main thread as a request to
// quit instead of ending the process; once it has, and once the watcher goes, the next such
// signal is handled by default again, so a process that hangs can still be ended.
TEST(TerminationSignals, EachSignalBecomesOneRequestToQuitOnTheMainThread)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        {
            TerminationSignals watcher;
            EXPECT_FALSE(handledByDefault(signalNumber));
            QSignalSpy requests(&watcher, &TerminationSignals::terminationRequested);
            ASSERT_EQ(::raise(signalNumber), 0);
            ASSERT_TRUE(requests.wait(5000));
            ASSERT_EQ(requests.count(), 1);
            EXPECT_EQ(requests.first().first().toInt(), signalNumber);
            EXPECT_TRUE(handledByDefault(signalNumber));
        }
        EXPECT_TRUE(handledByDefault(signalNumber));
    }
}

// Started with a signal ignored (nohup ignores SIGHUP), the app keeps ignoring it: it neither
// quits on it nor takes the ignoring away when the watcher goes.
TEST(TerminationSignals, ASignalIgnoredAtStartStaysIgnored)
{
    struct sigaction before {};
    ::sigaction(SIGHUP, nullptr, &before);
    std::signal(SIGHUP, SIG_IGN);
    {
        TerminationSignals watcher;
        QSignalSpy requests(&watcher, &TerminationSignals::terminationRequested);
        ASSERT_EQ(::raise(SIGHUP), 0);
        EXPECT_FALSE(requests.wait(300));
        struct sigaction current {};
        ::sigaction(SIGHUP, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN);
        // The other signals are still turned into requests.
        EXPECT_FALSE(handledByDefault(SIGTERM));
    }
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    ::sigaction(SIGHUP, &before, nullptr);
}
