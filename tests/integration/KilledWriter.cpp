/*
 * Hands a write assignment to a child copy of the running test program through environment
 * variables and reads its progress back as lines on standard output. The parent polls that output
 * until one save has been reported, waits a random while, kills the child and turns what it
 * printed into version numbers. Both sides share the constants below, so a change to them must
 * suit the writer and the reader.
 */
#include "KilledWriter.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
const char* const PathVariable = "QUORSPAN_KILLED_WRITER_PATH";
const char* const VersionVariable = "QUORSPAN_KILLED_WRITER_VERSION";
const QByteArray SavedPrefix = "saved ";
}

namespace KilledWriter {
std::optional<Assignment> assignment()
{
    const QString path = qEnvironmentVariable(PathVariable);
    if (path.isEmpty())
        return std::nullopt;
    // The path alone decides whether this process is a writer; a missing or non-numeric version
    // becomes 0.
    return Assignment {path, qEnvironmentVariable(VersionVariable).toLongLong()};
}

void reportSaved(qint64 version)
{
    const QByteArray line = SavedPrefix + QByteArray::number(version) + '\n';
    // A short or failed write ends the child at once, and the parent then reports that it ended
    // before the kill.
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
        ::_exit(3);
}

bool parentAlive() { return ::getppid() != 1; }

QList<qint64> killDuringSaves(const char* writerTest, const QString& path, qint64 firstVersion, std::mt19937& random)
{
    // A killed child leaves its private test folder behind; it goes with the parent's.
    const QString childTemp = QDir(TestSupport::processRoot()).filePath(QStringLiteral("killed-writer-tmp"));
    QDir().mkpath(childTemp);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(PathVariable), path);
    environment.insert(QString::fromLatin1(VersionVariable), QString::number(firstVersion));
    environment.insert(QStringLiteral("TMPDIR"), childTemp);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(writerTest))});
    if (!child.waitForStarted()) {
        ADD_FAILURE() << "the writer did not start";
        return {};
    }

    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    // The 50 ms slices let the loop notice a child that exited, or the 10 second limit, even when
    // no output comes.
    while (!output.contains(SavedPrefix) && child.state() == QProcess::Running && waited.elapsed() < 10000) {
        child.waitForReadyRead(50);
        output += child.readAllStandardOutput();
    }
    // Up to a few saves' time, so that kills land before, inside and after the rename.
    QThread::usleep(std::uniform_int_distribution<int>(0, 30000)(random));
    // Sampled before kill(), since afterwards a child that ended by itself would look the same as
    // a killed one.
    const bool stillRunning = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(10000);
    output += child.readAllStandardOutput();
    if (!stillRunning || !output.contains(SavedPrefix)) {
        ADD_FAILURE() << "the writer ended before it was killed or saved nothing:\n"
                      << child.readAllStandardError().toStdString();
        return {};
    }

    QList<qint64> saved;
    // The test framework prints to the same stream, so only lines with the prefix count: "saved
    // 1000003" gives 1000003.
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(SavedPrefix))
            saved.append(line.mid(SavedPrefix.size()).toLongLong());
    }
    return saved;
}
}
