#pragma once

#include "ui/composer/ReadAloudService.h"

#include <QStringList>

// A read-aloud service that speaks nothing and records each call, in order, as "speak <id>" or
// "stop". Its default rate is 0.5, the rate starts there.
class FakeReadAloudService final : public ReadAloudService {
public:
    FakeReadAloudService() { setRate(defaultRate()); }

    float defaultRate() const override { return 0.5f; }
    bool hasVoice() const override { return true; }
    void speak(const QString& messageID, const QString&) override
    {
        calls << QStringLiteral("speak ") + messageID;
        setSpeakingMessageID(messageID);
    }
    void stopSpeaking() override { calls << QStringLiteral("stop"); }

    QStringList calls;
};
