#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

// Whole-file writes that either land completely or not at all: the bytes go to a temporary file
// in the same folder, are flushed to disk, and replace the target by a rename. A reader (or a
// process killed mid-write) sees the old content or the new, never a mix.
namespace AtomicFile {
// Writes with mode 0600, creating the folder (0700) when needed. On failure `error` (when given)
// holds the system's description and the old file is untouched.
bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Keeps a file that could not be decoded: renames it beside itself with a ".damaged-<time>"
// suffix, so a later write cannot destroy what it held. Returns the new path, or empty.
QString moveAside(const QString& path);
// Keeps `bytes`, what the file at `path` held, beside it under the same ".damaged-<time>" name
// (mode 0600), leaving the file itself in place. Returns the copy's path, or empty.
QString keepCopy(const QString& path, const QByteArray& bytes);

// A write killed between its temporary file and the rename leaves "<name>.XXXXXX" (six letters
// or digits) beside the target, and nothing else would ever remove it. Removes exactly those in
// `folder` whose <name> `isOwnName` accepts, leaving every other file alone. Call it at start,
// before this process writes there. Returns how many were removed.
int removeLeftovers(const QString& folder, const std::function<bool(QStringView name)>& isOwnName);
// The same for the one file at `path`.
int removeLeftoversOf(const QString& path);
}
