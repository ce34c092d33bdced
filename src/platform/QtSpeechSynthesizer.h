#pragma once

#include "platform/SpeechSynthesizer.h"

class QTextToSpeech;

// The desktop voice: Qt's text-to-speech with the flite engine, which speaks with no daemon.
// Qt numbers no utterances, so this layer does, and tells which one each state change is about.
class QtSpeechSynthesizer final : public SpeechSynthesizer {
    Q_OBJECT
public:
    explicit QtSpeechSynthesizer(QObject* parent = nullptr);
    ~QtSpeechSynthesizer() override;

    int speak(const QString& text, double rate, double pitch) override;
    void stopImmediately() override;
    // The flite engine is installed (Qt finds its plugin).
    bool hasVoice() const override;

    // Qt's scale runs from -1 to 1 with 0 as the voice's normal value; ours multiplies it.
    // One doubling or halving spans the whole scale.
    static double engineScale(double multiplier);

private:
    QTextToSpeech* engine();
    void onStateChanged(int state);
    void endCurrent(bool cancelled, bool later);

    QTextToSpeech* m_engine = nullptr; // made by engine() when first needed
    int m_next = 0;
    int m_current = 0;      // the utterance the engine is on, 0 when none
    bool m_started = false; // the engine has reported speaking since `m_current` was handed over
};
