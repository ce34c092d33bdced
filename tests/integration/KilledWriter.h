#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <random>

// Kills a process in the middle of saving, over and over. The writer is a test of this same
// program that saves numbered versions of one file in a loop and reports each save it completed;
// the checking test starts it as a child, lets it save at least once, and kills it with SIGKILL a
// random moment later. What the file holds afterwards must be one whole version: the last one
// reported, or the one being written when the kill came.
namespace KilledWriter {
// In the child: the file (or folder) to write and the first version number, or none when this
// process is not a writer child (the writer test then skips).
struct Assignment {
    QString path;
    qint64 firstVersion = 0;
};
std::optional<Assignment> assignment();

// In the child, after each completed save. Unbuffered, so nothing reported is lost to the kill.
void reportSaved(qint64 version);
// In the child: false once the parent has gone, so an orphaned writer stops on its own.
bool parentAlive();

// In the parent: runs `writerTest` ("Suite.Name") against `path`, starting at `firstVersion`, and
// kills it. The versions it reported saved, in order; empty (with a test failure recorded) when
// the child did not start, saved nothing or ended on its own.
QList<qint64> killDuringSaves(const char* writerTest, const QString& path, qint64 firstVersion,
                              std::mt19937& random);

// Versions of one run stay below the next run's first.
constexpr qint64 RoundStep = 1000000;
}
