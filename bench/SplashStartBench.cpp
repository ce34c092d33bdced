// Process start to the launch splash's first frame: the quorspan binary, offscreen over a fresh
// home, beside a bare Qt Quick window program started the same way in the same run. Each is
// started, timed until it reports its first frame on stderr, and ended; the medians and their
// ratio are printed. Aim: within 1.5 times the bare window, since nothing behind the splash is
// built before it ends.
//
// Run: build/bench/SplashStartBench [--runs=N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Milliseconds from starting `program` until a line of its stderr holds `marker`; -1 on failure.
double startToMarker(const QString& program, const QByteArray& marker)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path() + QStringLiteral("/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral(QUORSPAN_APP_ID ".Splash.debug=true"));
    QProcess process;
    process.setProcessEnvironment(env);
    // The marker comes on stderr: waiting for the default channel (stdout) would only wake at
    // each wait's time-out, rounding every figure up to the next 100 ms.
    process.setReadChannel(QProcess::StandardError);
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    double elapsed = -1;
    while (timer.elapsed() < 30000) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        seen += process.readAllStandardError();
        if (seen.contains(marker)) {
            elapsed = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return elapsed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
    const QString quorspan = QStringLiteral(QUORSPAN_APP_BINARY);
    const QString bare = QStringLiteral(QUORSPAN_BARE_WINDOW_BINARY);
    // Warm both once (shared libraries in the page cache), then alternate.
    startToMarker(quorspan, "splash timeline started");
    startToMarker(bare, "first frame");
    std::vector<double> ours, floor;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(startToMarker(quorspan, "splash timeline started"));
        floor.push_back(startToMarker(bare, "first frame"));
    }
    if (std::any_of(ours.begin(), ours.end(), [](double v) { return v < 0; })
        || std::any_of(floor.begin(), floor.end(), [](double v) { return v < 0; })) {
        std::fprintf(stderr, "SplashStartBench: a program did not report its first frame\n");
        return 1;
    }
    const double a = median(ours), b = median(floor);
    std::printf("splash first frame     %8.1f ms (median of %d)\n", a, runs);
    std::printf("bare Qt Quick window   %8.1f ms (median of %d)\n", b, runs);
    std::printf("ratio                  %8.2f (aim: at most 1.5)\n", a / b);
    return 0;
}
