#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QCoro/QCoroTask>
#include <functional>

// Helpers shared by every test program.
namespace TestSupport {
// The per-process temporary root that HOME, the XDG folders and AppPaths point into.
QString processRoot();

// The permission bits of a file or folder (st_mode & 0777).
int modeBits(const QString& path);

// Runs the event loop until `done` is true or the time runs out; returns `done()`.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs a coroutine to completion on this thread's event loop and returns its value.
template <typename T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<void>&& task) { QCoro::waitFor(std::move(task)); }
}
