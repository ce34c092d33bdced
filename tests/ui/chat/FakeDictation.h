/*
 * Lets chat tests play the dictation service by hand: each setter stores its value and emits the
 * matching change signal, and the getters return what was stored. Both toggle() and stop() go
 * through setRecording(), so the recording state changes and signals in one place. The counters
 * and seeds add up over the object's life and are not reset here.
 */
#pragma once

#include "ui/composer/DictationService.h"

// A dictation session the test drives: a toggle flips recording at once and remembers its seed;
// the transcript and the completed text are whatever the test sets.
class FakeDictation final : public DictationService {
public:
    bool isRecording() const override { return m_recording; }
    QString transcript() const override { return m_transcript; }
    QVariant completedTranscript() const override { return m_completed; }
    QString lastError() const override { return m_error; }

    QCoro::Task<> toggle(QString appendingTo) override
    {
        ++toggles;
        seeds.append(appendingTo);
        setRecording(!m_recording);
        co_return;
    }
    void stop() override
    {
        ++stops;
        setRecording(false);
    }

    void setRecording(bool recording)
    {
        // A repeated value emits nothing: stop() on an idle session still counts but sends no
        // signal.
        if (m_recording == recording)
            return;
        m_recording = recording;
        emit isRecordingChanged();
    }
    void setTranscript(const QString& transcript)
    {
        m_transcript = transcript;
        emit transcriptChanged();
    }
    void setCompleted(const QVariant& completed)
    {
        m_completed = completed;
        emit completedTranscriptChanged();
    }
    void setError(const QString& error)
    {
        m_error = error;
        emit lastErrorChanged();
    }

    int toggles = 0;
    int stops = 0;
    QStringList seeds;

private:
    bool m_recording = false;
    QString m_error;
    QString m_transcript;
    QVariant m_completed;
};
