#pragma once

#include <QObject>
#include <QString>

// The voice that reads replies aloud. Each utterance gets a number; every utterance ends with
// exactly one report, `finished` when it was spoken to the end (or could not be spoken at all)
// and `cancelled` when it was stopped. Reports come on the main thread, after the call that
// caused them has returned.
class SpeechSynthesizer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // `rate` multiplies the voice's normal speed (1.0 is normal); `pitch` likewise.
    virtual int speak(const QString& text, double rate, double pitch) = 0;
    // Stops the current utterance at once, not at the next word.
    virtual void stopImmediately() = 0;
    virtual double defaultRate() const { return 1.0; }
    // Whether a voice exists to speak with; without one every utterance ends at once, unheard.
    virtual bool hasVoice() const { return true; }

signals:
    void finished(int utterance);
    void cancelled(int utterance);
};
