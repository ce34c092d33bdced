#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QCoro/QCoroTask>
#include <exception>
#include <functional>
#include <optional>

// Helpers shared by every test program.
namespace TestSupport {
// The per-process temporary root that HOME, the XDG folders and AppPaths point into.
QString processRoot();

// The permission bits of a file or folder (st_mode & 0777).
int modeBits(const QString& path);

// Runs the event loop until `done` is true or the time runs out; returns `done()`.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

namespace detail {
// Awaits `task` and keeps its failure instead of letting it escape the event loop (an exception
// leaving a task that waitFor runs would leave the loop spinning forever).
template <typename T>
QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T>& value, std::exception_ptr& error)
{
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        error = std::current_exception();
    }
}
inline QCoro::Task<void> captureVoid(QCoro::Task<void> task, std::exception_ptr& error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}
}

// Runs a coroutine to completion on this thread's event loop and returns its value; a failure
// of the task is rethrown here.
template <typename T>
T run(QCoro::Task<T>&& task)
{
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::waitFor(detail::capture(std::move(task), value, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}
inline void run(QCoro::Task<void>&& task)
{
    std::exception_ptr error;
    QCoro::waitFor(detail::captureVoid(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}
}
