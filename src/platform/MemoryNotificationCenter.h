#pragma once

#include "platform/NotificationCenter.h"

#include <QList>

// In-memory notification centre for tests: a settable permission, a switchable answer to the
// permission prompt, and a record of every prompt and every posted request.
class MemoryNotificationCenter final : public NotificationCenter {
public:
    QCoro::Task<Authorization> authorization() override;
    QCoro::Task<void> requestAuthorization() override;
    QCoro::Task<void> add(Request request) override;

    Authorization status = Authorization::NotDetermined;
    // What the user answers when asked while the permission is undetermined.
    Authorization answerToPrompt = Authorization::Authorized;

    int authorizationReads = 0;
    int prompts = 0;
    QList<Request> posted; // every request added, whatever the permission: gating is the caller's job
};
