#pragma once

#include "platform/SpeechSynthesizer.h"

#include <QStringList>

// A voice for tests: records each call ("speak <id> <rate> <pitch> <text>", "stop") and reports
// only what the test tells it to, whenever the test likes.
class FakeSpeechSynthesizer final : public SpeechSynthesizer {
public:
    QStringList calls;
    QStringList texts;
    QList<double> rates;
    int lastUtterance = 0;
    bool voice = true;

    bool hasVoice() const override { return voice; }
    int speak(const QString& text, double rate, double pitch) override
    {
        ++lastUtterance;
        calls << QStringLiteral("speak %1 %2 %3").arg(lastUtterance).arg(rate).arg(pitch);
        texts << text;
        rates << rate;
        return lastUtterance;
    }
    void stopImmediately() override { calls << QStringLiteral("stop"); }

    void reportFinished(int utterance) { emit finished(utterance); }
    void reportCancelled(int utterance) { emit cancelled(utterance); }
};
