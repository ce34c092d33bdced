#pragma once

#include "platform/SpeechSynthesizer.h"
#include "ui/composer/ReadAloudService.h"

#include <QPointer>

// Reads replies aloud, one at a time: starting one stops the one before, and a stopped reply
// starts again from the beginning. The spoken text is the reply with its Markdown marks taken
// out, and its fenced code blocks unless `includeCodeBlocks` is on.
//
// The voice reports the end of each utterance; only the end of the utterance now speaking
// clears `speakingMessageID`, so the late cancel of a replaced reply leaves the new one shown
// as speaking.
class SpeechSynthesis final : public ReadAloudService {
    Q_OBJECT
public:
    // The desktop voice.
    explicit SpeechSynthesis(QObject* parent = nullptr);
    // The given voice, which this object takes over.
    explicit SpeechSynthesis(SpeechSynthesizer* synthesizer, QObject* parent = nullptr);

    float defaultRate() const override;
    bool hasVoice() const override { return m_synthesizer->hasVoice(); }
    void speak(const QString& messageID, const QString& text) override;
    void stopSpeaking() override;

    // The text as the voice should read it: fenced code blocks become a space unless `includeCode`,
    // heading marks go with the whitespace after them, emphasis, code and strike marks go, runs
    // of three or more newlines become one blank line, and the ends are trimmed.
    static QString prepareForSpeech(const QString& text, bool includeCode);

private:
    void utteranceEnded(int utterance);

    SpeechSynthesizer* m_synthesizer;
    int m_utterance = 0; // the utterance now speaking, 0 when none
};
