#pragma once

#include <QCoro/QCoroTask>

#include <QStringList>

// The two questions dictation asks before it listens: may speech be recognised, and may the
// microphone record. The desktop has neither prompt, so its answers are both yes.
class SpeechPermissions {
public:
    enum class Authorization { notDetermined, denied, restricted, authorized };

    virtual ~SpeechPermissions() = default;
    virtual QCoro::Task<Authorization> requestSpeechAuthorization() = 0;
    virtual QCoro::Task<bool> requestRecordPermission() = 0;
};

class DesktopSpeechPermissions final : public SpeechPermissions {
public:
    QCoro::Task<Authorization> requestSpeechAuthorization() override { co_return Authorization::authorized; }
    QCoro::Task<bool> requestRecordPermission() override { co_return true; }
};

// Answers what the test sets and records the questions in the order they came.
class FakeSpeechPermissions final : public SpeechPermissions {
public:
    Authorization speechAnswer = Authorization::authorized;
    bool recordAnswer = true;
    QStringList asked;

    QCoro::Task<Authorization> requestSpeechAuthorization() override
    {
        asked << QStringLiteral("speech");
        co_return speechAnswer;
    }
    QCoro::Task<bool> requestRecordPermission() override
    {
        asked << QStringLiteral("record");
        co_return recordAnswer;
    }
};
