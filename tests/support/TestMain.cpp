// The main() of every test program: a private home and XDG tree before anything starts, an
// application object for the event loop, the C locale, then GoogleTest.
#include "LoopbackOnly.h"
#include "TestSupport.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <QFile>
#include <clocale>
#include <sys/stat.h>
#include <memory>

#ifdef QUORSPAN_TEST_GUI
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
using TestApplication = QCoreApplication;
#endif

namespace {
QString& rootPath()
{
    static QString value;
    return value;
}
}

namespace TestSupport {
QString processRoot() { return rootPath(); }

int modeBits(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
}

int main(int argc, char** argv)
{
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quorspan-test-XXXXXX"));
    temp.setAutoRemove(qEnvironmentVariableIsEmpty("QUORSPAN_KEEP_TEST_ROOT"));
    rootPath() = temp.path();
    // Nothing a test does may land in the real home, even through a library that reads XDG itself.
    if (qEnvironmentVariableIsEmpty("QUORSPAN_TEST_KEEP_HOME")) {
        qputenv("HOME", temp.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (temp.path() + "/xdg-config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (temp.path() + "/xdg-data").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (temp.path() + "/xdg-cache").toLocal8Bit());
        qputenv("XDG_STATE_HOME", (temp.path() + "/xdg-state").toLocal8Bit());
    }
    qputenv("LC_ALL", "C");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    AppPaths::setTestRoot(temp.path() + QStringLiteral("/app"));

    TestApplication app(argc, argv);
    keepNetworkOnLoopback();
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
