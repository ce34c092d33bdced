#include "platform/TerminationSignals.h"

#include "platform/Logging.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

QUOR_LOGGING_CATEGORY(lcTermination, "Termination")

namespace {
constexpr std::array<int, 3> handledSignals = {SIGTERM, SIGINT, SIGHUP};
// The handler's end and the main thread's end of one socket pair: a handler may only write.
int signalSockets[2] = {-1, -1};
// Each signal's handling before ours, and whether ours replaced it: a signal the app was started
// with ignored (nohup, a background job) stays ignored.
std::array<struct sigaction, handledSignals.size()> previousActions {};
std::array<bool, handledSignals.size()> replaced {};

void restorePrevious()
{
    for (size_t i = 0; i < handledSignals.size(); ++i) {
        if (replaced[i])
            ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    }
}

void onSignal(int signalNumber)
{
    // Only async-signal-safe calls here. The next signal of any kind gets the handling it had
    // before (by default, ending the process), so a process that does not quit in time can still
    // be ended.
    restorePrevious();
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        qCWarning(lcTermination, "no socket pair for termination signals; they end the app at once");
        signalSockets[0] = signalSockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < handledSignals.size(); ++i) {
        replaced[i] = ::sigaction(handledSignals[i], nullptr, &previousActions[i]) == 0
            && previousActions[i].sa_handler != SIG_IGN;
        if (replaced[i])
            ::sigaction(handledSignals[i], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    restorePrevious();
    replaced.fill(false);
    delete m_notifier;
    for (int& socket : signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(signalSockets[1], &byte, 1) == 1) {
        qCInfo(lcTermination, "signal %d: quitting", int(byte));
        emit terminationRequested(int(byte));
    }
}
