#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>

// A sanitizer finding in our code must stop the run like a crash, even when the binary is run by
// hand without UBSAN_OPTIONS.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {
void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Logging every rejected input would cost more than reading it; only a fatal message counts.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}
}

// The readers run as they do in the application: with an application object (an event loop for
// the coroutines) and the C locale.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(dropMessage);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    static int appArgc = 1;
    static char* appArgv[] = {(*argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz")), nullptr};
    new QCoreApplication(appArgc, appArgv); // lives as long as the process
    return 0;
}

namespace FuzzSupport {
quint32 seedOf(QByteArrayView bytes)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (char c : bytes) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

QList<QByteArrayView> split(QByteArrayView bytes, quint32 seed)
{
    std::minstd_rand random(seed);
    QList<QByteArrayView> pieces;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const quint32 kind = random() % 8;
        const qsizetype most = kind < 4 ? 2 : kind < 7 ? 16 : 4096;
        const qsizetype length = std::min<qsizetype>(1 + qsizetype(random() % most), bytes.size() - at);
        pieces.append(bytes.sliced(at, length));
        at += length;
    }
    return pieces;
}

void fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "property failed: %s\n%s\n", property, qPrintable(detail));
    std::abort();
}

qsizetype graphemes(const QString& text)
{
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
}
