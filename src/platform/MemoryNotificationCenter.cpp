/*
 * Answers from plain fields and counts the calls; a prompt after the permission is decided is
 * counted but leaves the permission as it was.
 */
#include "platform/MemoryNotificationCenter.h"

QCoro::Task<NotificationCenter::Authorization> MemoryNotificationCenter::authorization()
{
    ++authorizationReads;
    co_return status;
}

QCoro::Task<void> MemoryNotificationCenter::requestAuthorization()
{
    ++prompts;
    if (status == Authorization::NotDetermined)
        status = answerToPrompt;
    co_return;
}

QCoro::Task<void> MemoryNotificationCenter::add(Request request)
{
    posted.append(std::move(request));
    co_return;
}
