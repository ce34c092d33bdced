/*
 * Runs one dictation session at a time: toggle() stops a recording, or asks for permissions and
 * then starts the microphone and the recogniser. Audio travels from the tap through TapTarget into
 * the current request, and reports come back through ReportSink as queued calls of handleReport().
 * Both go-betweens are shared and locked, so a callback that arrives late finds them empty instead
 * of reaching a destroyed object. stop() clears the session and advances the generation, which
 * makes reports still on their way stale.
 */
#include "ui/composer/SpeechDictation.h"

#include "platform/Logging.h"
#include "platform/PocketsphinxRecognizer.h"
#include "ui/composer/QtAudioInput.h"

#include <QLocale>
#include <QPointer>
#include <mutex>

QUOR_LOGGING_CATEGORY(lcSpeech, "Speech")

namespace {
const QString speechPermissionText = QStringLiteral("Speech recognition permission is required for dictation.");
const QString microphonePermissionText = QStringLiteral("Microphone permission is required for dictation.");
const QString unavailableText = QStringLiteral("Speech recognition is unavailable right now.");
const QString noInputText = QStringLiteral("No microphone input is available. Connect or enable a microphone and try again.");
const QString startFailedText = QStringLiteral("Microphone failed to start.");
// At 48000 Hz, 1024 frames are about 21 ms of audio.
constexpr int tapFrames = 1024;
}

struct SpeechDictation::TapTarget {
    std::mutex mutex;
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;

    // Takes the lock append() holds, so after set(nullptr) returns no buffer is still being added
    // to the old request.
    void set(std::shared_ptr<SpeechAudioBufferRecognitionRequest> next)
    {
        std::lock_guard lock(mutex);
        request = std::move(next);
    }
    void append(const AudioBuffer& buffer)
    {
        std::lock_guard lock(mutex);
        if (request)
            request->append(buffer);
    }
};

struct SpeechDictation::ReportSink {
    std::mutex mutex;
    SpeechDictation* target = nullptr;

    // Queued calls to one receiver run in the order they were posted, so reports keep the
    // recogniser's order. Posts still queued when the target goes are dropped with it.
    void post(qint64 generation, const QString& trimmedSeed, std::optional<SpeechRecognitionResult> result,
              std::optional<QString> error)
    {
        // Held until the call is posted: close() in the destructor has to wait for it, so the
        // receiver still exists while it is being posted to.
        std::lock_guard lock(mutex);
        if (!target)
            return;
        SpeechDictation* receiver = target;
        QMetaObject::invokeMethod(
            receiver,
            [receiver, generation, trimmedSeed, result = std::move(result), error = std::move(error)] {
                receiver->handleReport(generation, trimmedSeed, result, error);
            },
            Qt::QueuedConnection);
    }
    void close()
    {
        std::lock_guard lock(mutex);
        target = nullptr;
    }
};

SpeechDictation::SpeechDictation(QObject* parent)
    : SpeechDictation(Layers{std::make_shared<QtAudioInput>(), std::make_shared<DesktopSpeechPermissions>(),
                             std::shared_ptr<SpeechRecognizer>(PocketsphinxRecognizer::forLocale(QLocale()))},
                      parent)
{
}

SpeechDictation::SpeechDictation(Layers layers, QObject* parent)
    : DictationService(parent)
    , m_audio(std::move(layers.audio))
    , m_permissions(std::move(layers.permissions))
    , m_recognizer(std::move(layers.recognizer))
    , m_tapTarget(std::make_shared<TapTarget>())
    , m_reportSink(std::make_shared<ReportSink>())
{
    m_reportSink->target = this;
}

SpeechDictation::~SpeechDictation()
{
    // Reports are cut off first, then audio, and only then are the request and task ended, so
    // whatever those last calls trigger no longer reaches this object. stop() is not used because
    // it emits a signal.
    m_reportSink->close();
    m_tapTarget->set(nullptr);
    m_audio->removeTap();
    if (m_audio->isRunning())
        m_audio->stop();
    if (m_request)
        m_request->endAudio();
    if (m_task)
        m_task->cancel();
}

QVariant SpeechDictation::completedTranscript() const
{
    // An empty transcript still gives a valid QVariant; only the absence of one gives the null
    // value.
    return m_completedTranscript ? QVariant(*m_completedTranscript) : QVariant();
}

QCoro::Task<> SpeechDictation::toggle(QString appendingTo)
{
    if (m_isRecording) {
        stop();
        co_return;
    }
    // The object may be destroyed while the permission questions are open, so it is checked before
    // any member is touched again. The seed is taken by value and survives the wait.
    QPointer<SpeechDictation> self(this);
    const bool granted = co_await requestPermissions();
    if (!self || !granted)
        co_return;
    start(appendingTo);
}

QCoro::Task<bool> SpeechDictation::requestPermissions()
{
    QPointer<SpeechDictation> self(this);
    // Held here so the questions outlive this object if it goes while they are open.
    const std::shared_ptr<SpeechPermissions> permissions = m_permissions;
    const SpeechPermissions::Authorization status = co_await permissions->requestSpeechAuthorization();
    // Checked after each wait, before setLastError() could touch a destroyed object.
    if (!self)
        co_return false;
    if (status != SpeechPermissions::Authorization::authorized) {
        setLastError(speechPermissionText);
        co_return false;
    }
    const bool recordGranted = co_await permissions->requestRecordPermission();
    if (!self)
        co_return false;
    if (!recordGranted)
        setLastError(microphonePermissionText);
    co_return recordGranted;
}

void SpeechDictation::start(const QString& seed)
{
    // Ends any earlier session and moves the generation on, so it has to come before the
    // generation is read. If it goes from 4 to 5, this session's reports carry 5 and late ones
    // carrying 4 are ignored.
    stop();
    const qint64 generation = m_sessionGeneration;
    setCompletedTranscript(std::nullopt);
    if (!m_recognizer || !m_recognizer->isAvailable()) {
        setLastError(unavailableText);
        return;
    }
    m_request = std::make_shared<SpeechAudioBufferRecognitionRequest>(true, true);
    // Set before the microphone starts, so the first buffers already find a request.
    m_tapTarget->set(m_request);

    const AudioFormat format = m_audio->inputFormat();
    if (!format.isUsable()) {
        setLastError(noInputText);
        qCCritical(lcSpeech, "No usable microphone input format was available.");
        stop();
        return;
    }
    m_audio->removeTap();
    // The weak pointer keeps the tap from holding the target alive; buffers arriving after it is
    // gone are dropped.
    m_audio->installTap(tapFrames, format, [target = std::weak_ptr<TapTarget>(m_tapTarget)](const AudioBuffer& buffer) {
        if (const auto live = target.lock())
            live->append(buffer);
    });
    m_audio->prepare();
    QString why;
    if (!m_audio->start(&why)) {
        setLastError(startFailedText);
        stop();
        return;
    }
    setRecording(true);
    // Shows the seed exactly as given until the first result; results are joined to the trimmed
    // seed instead.
    setTranscript(seed);
    const QString trimmedSeed = seed.trimmed();
    // The handler may be called from another thread or before this call returns: the sink only
    // queues, so handleReport() runs after m_task is set.
    m_task = m_recognizer->recognitionTask(
        m_request, [sink = m_reportSink, generation, trimmedSeed](std::optional<SpeechRecognitionResult> result,
                                                                  std::optional<QString> error) {
            sink->post(generation, trimmedSeed, std::move(result), std::move(error));
        });
}

void SpeechDictation::handleReport(qint64 generation, const QString& trimmedSeed,
                                   const std::optional<SpeechRecognitionResult>& result, const std::optional<QString>& error)
{
    if (generation != m_sessionGeneration)
        return;
    if (result) {
        // Each result replaces the previous one rather than adding to it. The seed "Hello " with
        // results "big" and then "big world" shows "Hello big" and then "Hello big world".
        setTranscript(trimmedSeed.isEmpty() ? result->text : trimmedSeed + QLatin1Char(' ') + result->text);
        // A partial result leaves the session running; a final one, or one that comes with an
        // error, goes on to end it.
        if (!error && !result->isFinal)
            return;
    }
    if (!result && !error)
        return;
    // A recogniser that turned out unable to run (its decoder would not load) is no passing
    // recognition error: the user hears why dictation stopped.
    if (error && m_recognizer && !m_recognizer->isAvailable())
        setLastError(unavailableText);
    // Published before stop(), so listeners see it while isRecording is still true. After an error
    // it holds the text heard so far, or just the seed. start() reset it to null, so a text equal
    // to the last session's is announced again.
    setCompletedTranscript(m_transcript);
    stop();
}

// May be called with no session running, as start() does. It leaves the completed transcript
// alone, which lets listeners tell a requested stop from one by the recogniser.
void SpeechDictation::stop()
{
    // Advanced before anything is shut down, so reports already queued no longer match.
    ++m_sessionGeneration;
    if (m_audio->isRunning())
        m_audio->stop();
    m_audio->removeTap();
    m_tapTarget->set(nullptr);
    if (m_request)
        m_request->endAudio();
    if (m_task)
        m_task->cancel();
    m_request.reset();
    m_task.reset();
    // Announced even when it was already false, as every stop publishes it.
    m_isRecording = false;
    emit isRecordingChanged();
}

void SpeechDictation::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

void SpeechDictation::setTranscript(const QString& transcript)
{
    if (m_transcript == transcript)
        return;
    m_transcript = transcript;
    emit transcriptChanged();
}

// Null and an empty string count as different, so a session that ended without any text is still
// announced.
void SpeechDictation::setCompletedTranscript(const std::optional<QString>& completed)
{
    if (m_completedTranscript == completed)
        return;
    m_completedTranscript = completed;
    emit completedTranscriptChanged();
}

// The same failure twice in a row is not announced a second time.
void SpeechDictation::setLastError(const QString& error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    emit lastErrorChanged();
}
