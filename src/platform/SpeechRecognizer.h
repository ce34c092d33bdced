#pragma once

#include "platform/AudioInput.h"

#include <QLocale>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The audio of one recognition: buffers appended from the audio thread, then the end of the
// audio. Buffers that come after the end are dropped. The recogniser's worker takes them.
class SpeechAudioBufferRecognitionRequest {
public:
    SpeechAudioBufferRecognitionRequest(bool shouldReportPartialResults, bool addsPunctuation)
        : m_partial(shouldReportPartialResults), m_punctuation(addsPunctuation) {}

    bool shouldReportPartialResults() const { return m_partial; }
    // Carried for recognisers that can punctuate; ours cannot.
    bool addsPunctuation() const { return m_punctuation; }

    void append(const AudioBuffer& buffer);
    void endAudio();

    // For the recogniser: waits until a buffer, the end or a wake-up is there, and moves out the
    // buffers received so far. `ended` tells whether the audio has ended.
    std::deque<AudioBuffer> take(bool* ended);
    void wake();
    // Buffers appended so far, taken or not (for tests).
    int appendedCount() const;

private:
    const bool m_partial;
    const bool m_punctuation;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<AudioBuffer> m_buffers;
    bool m_ended = false;
    bool m_woken = false;
    int m_appended = 0;
};

struct SpeechRecognitionResult {
    QString text; // the best transcription so far, the whole of it
    bool isFinal = false;
};

// A running recognition. cancel() winds it down; a report already under way may still arrive.
class SpeechRecognitionTask {
public:
    virtual ~SpeechRecognitionTask() = default;
    virtual void cancel() = 0;
};

// A recogniser for one locale. The handler of a task runs on a worker thread with a result, an
// error, or both; a final result or an error is the last report of the task.
class SpeechRecognizer {
public:
    using Handler = std::function<void(std::optional<SpeechRecognitionResult>, std::optional<QString> error)>;

    virtual ~SpeechRecognizer() = default;
    virtual bool isAvailable() const = 0;
    virtual std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
                                                                   Handler handler) = 0;
};
