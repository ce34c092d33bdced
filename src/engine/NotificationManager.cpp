#include "engine/NotificationManager.h"

#include "platform/NotificationCenter.h"

#include <QCoro/QCoroTask>
#include <QUuid>

namespace {
using Authorization = NotificationCenter::Authorization;

QCoro::Task<void> askIfUndetermined(NotificationCenter* center)
{
    // Awaited into a variable first: GCC 12 resumes a freed frame when a detached coroutine
    // awaits a task that really suspends inside an `if` condition.
    const Authorization status = co_await center->authorization();
    if (status == Authorization::NotDetermined)
        co_await center->requestAuthorization();
}

QCoro::Task<void> postIfAuthorized(NotificationCenter* center, NotificationCenter::Request request)
{
    const Authorization status = co_await center->authorization();
    if (status != Authorization::Authorized && status != Authorization::Provisional)
        co_return;
    co_await center->add(std::move(request));
}
}

namespace NotificationManager {
// The tasks are let go on purpose: a detached task frees itself when it finishes.
void requestAuthorizationIfNeeded() { askIfUndetermined(NotificationCenter::shared()); }

void notify(const QString& title, const QString& body)
{
    NotificationCenter::Request request;
    request.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.title = title;
    request.body = body;
    request.defaultSound = true;
    request.delayMs = 100;
    postIfAuthorized(NotificationCenter::shared(), std::move(request));
}
}
