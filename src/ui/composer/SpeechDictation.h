#pragma once

#include "platform/AudioInput.h"
#include "platform/SpeechPermissions.h"
#include "platform/SpeechRecognizer.h"
#include "ui/composer/DictationService.h"

#include <memory>
#include <optional>

// Live dictation for the composer: microphone audio goes to the speech recogniser, and the text
// it hears so far is published as `transcript`, continuing the seed the session started with.
// The object never writes the draft; the chat screen copies what it publishes.
//
// Every session is identified by the generation it read when it started; `stop()` moves the
// generation on, so a report of a stopped session, arriving later from the recogniser's thread,
// changes nothing. Reports reach the main thread in the order the recogniser gave them.
class SpeechDictation : public DictationService {
    Q_OBJECT
    QML_ELEMENT

public:
    struct Layers {
        std::shared_ptr<AudioInput> audio;
        std::shared_ptr<SpeechPermissions> permissions;
        std::shared_ptr<SpeechRecognizer> recognizer; // none when no recogniser serves the locale
    };

    // The desktop's microphone, permissions and a recogniser for the current locale.
    explicit SpeechDictation(QObject* parent = nullptr);
    explicit SpeechDictation(Layers layers, QObject* parent = nullptr);
    // Stops capture and recognition without publishing anything.
    ~SpeechDictation() override;

    bool isRecording() const override { return m_isRecording; }
    QString transcript() const override { return m_transcript; }
    QVariant completedTranscript() const override;
    QString lastError() const override { return m_lastError; }

    QCoro::Task<> toggle(QString appendingTo) override;
    Q_INVOKABLE void stop() override;
    // Asks speech authorisation, then (only when granted) record permission; true when both are
    // granted. A refusal leaves its text in `lastError`.
    QCoro::Task<bool> requestPermissions();

    qint64 sessionGeneration() const { return m_sessionGeneration; }

    // Where the tap sends audio: the current request, if any. Shared with the audio thread.
    struct TapTarget;
    // Where the recogniser's thread sends reports: this object, until it goes away.
    struct ReportSink;

private:
    void start(const QString& seed);
    void handleReport(qint64 generation, const QString& trimmedSeed, const std::optional<SpeechRecognitionResult>& result,
                      const std::optional<QString>& error);
    void setRecording(bool recording);
    void setTranscript(const QString& transcript);
    void setCompletedTranscript(const std::optional<QString>& completed);
    void setLastError(const QString& error);

    bool m_isRecording = false;
    QString m_transcript;
    std::optional<QString> m_completedTranscript;
    QString m_lastError;
    std::shared_ptr<AudioInput> m_audio;
    std::shared_ptr<SpeechPermissions> m_permissions;
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> m_request;
    std::shared_ptr<SpeechRecognitionTask> m_task;
    qint64 m_sessionGeneration = 0;
    std::shared_ptr<SpeechRecognizer> m_recognizer;
    std::shared_ptr<TapTarget> m_tapTarget;
    std::shared_ptr<ReportSink> m_reportSink;
};
