/*
 * Turns queued audio requests into text on one worker thread, which keeps a single decoder.
 * recognitionTask() queues a job, run() takes jobs one at a time, and recognise() pulls the
 * request's buffers, converts them to 16-bit mono, feeds the decoder and calls the handler, still
 * on the worker thread. The worker's mutex guards the queue, the current job and the quit flag.
 * Cancelling sets an atomic flag in the job and wakes its request, so it needs no lock.
 */
#include "platform/PocketsphinxRecognizer.h"

#include "platform/LibraryFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#ifndef QUORSPAN_POCKETSPHINX_MODELDIR
// Must be a string literal, since defaultModelFolder() joins it to another one at compile time.
#define QUORSPAN_POCKETSPHINX_MODELDIR "/usr/share/pocketsphinx/model"
#endif
// The packaged library's name, as the loader knows it.
#define QUORSPAN_POCKETSPHINX_LIBRARY "libpocketsphinx.so.3"

namespace {

// The decoder's library (with the numeric libraries behind it) is opened on the first
// recognition; these are the functions the recogniser calls, each bound by its own name.
#define QUORSPAN_SPHINX_FUNCTIONS(X) \
    X(err_set_logfp) \
    X(ps_free) \
    X(cmd_ln_free_r) \
    X(cmd_ln_init) \
    X(ps_args) \
    X(ps_init) \
    X(cmn_live_get) \
    X(cmn_live_set) \
    X(ps_get_feat) \
    X(ps_get_hyp) \
    X(ps_start_utt) \
    X(ps_end_utt) \
    X(ps_process_raw)

struct Sphinx {
// The type comes from the header's declaration, so calls through the table are checked like direct
// ones; decltype does not evaluate the name and so needs no linking.
#define QUORSPAN_SPHINX_MEMBER(name) decltype(&::name) name = nullptr;
    QUORSPAN_SPHINX_FUNCTIONS(QUORSPAN_SPHINX_MEMBER)
#undef QUORSPAN_SPHINX_MEMBER
};

// The decoder's functions; none when the library or one of them is missing.
const Sphinx* sphinx()
{
    // The static also remembers a failed open: a library missing at the first call is not looked
    // for again in this process.
    static const Sphinx* const loaded =
        LibraryFunctions::open<Sphinx>(QUORSPAN_POCKETSPHINX_LIBRARY, [](Sphinx& functions, const auto& bind) {
#define QUORSPAN_SPHINX_BIND(name) bind(functions.name, #name);
            QUORSPAN_SPHINX_FUNCTIONS(QUORSPAN_SPHINX_BIND)
#undef QUORSPAN_SPHINX_BIND
        });
    return loaded;
}

QString acousticModel(const QString& folder) { return QDir(folder).filePath(QStringLiteral("en-us")); }
QString languageModel(const QString& folder) { return QDir(folder).filePath(QStringLiteral("en-us.lm.bin")); }
QString dictionary(const QString& folder) { return QDir(folder).filePath(QStringLiteral("cmudict-en-us.dict")); }

// The decoder writes its progress to stderr unless told otherwise; it is quiet for the process.
void silenceDecoderLog()
{
    static std::once_flag once;
    // Uses the table unchecked, so it may be called only once sphinx() has returned non-null, as
    // load() makes sure.
    std::call_once(once, [] { sphinx()->err_set_logfp(nullptr); });
}

// Samples are interleaved, so frame 3 of a stereo buffer starts at sample 6; the average of the
// channels stays within their range.
float monoFrame(const AudioBuffer& buffer, qsizetype frame)
{
    const int channels = buffer.format.channels;
    const float* first = buffer.samples.data() + frame * channels;
    float sum = 0;
    for (int c = 0; c < channels; ++c)
        sum += first[c];
    return sum / float(channels);
}

std::int16_t toSample(float value)
{
    // Clamping comes first because a louder sample would not fit 16 bits: 1.5 gives 32767, and
    // -1.0 gives -32767.
    return std::int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

void DecoderAudioConverter::convert(const AudioBuffer& buffer, std::vector<std::int16_t>& out)
{
    const qsizetype frames = buffer.frameCount();
    const std::int64_t step = std::llround(buffer.format.sampleRate); // per output sample, in 1/16000 frames
    // Leaves the position and the previous frame untouched, so an empty buffer in mid-stream makes
    // no gap.
    if (frames == 0 || step <= 0)
        return;
    constexpr std::int64_t unit = std::int64_t(decoderRate);
    if (!m_started) {
        m_started = true;
        m_previous = monoFrame(buffer, 0);
    }
    // Each output sample lies between two input frames; position -1 is the previous buffer's last
    // frame. One that needs the next buffer's first frame waits for it. Positions are counted
    // in whole units so that a stream cut anywhere converts exactly as it would whole.
    for (;;) {
        // At 44100 Hz the second output sample is at position 44100: index 2, fraction 12100, so
        // about 0.76 of the way from frame 2 to frame 3. The position stays above -unit between
        // buffers, so an index of -1 is as far back as it goes.
        const std::int64_t index = m_position >= 0 ? m_position / unit : -1;
        const std::int64_t fraction = m_position - index * unit;
        if (index > frames - 1 || (index == frames - 1 && fraction > 0))
            break;
        const float left = index < 0 ? m_previous : monoFrame(buffer, index);
        const float right = fraction > 0 ? monoFrame(buffer, index + 1) : left;
        out.push_back(toSample(left + (right - left) * float(fraction) / float(unit)));
        m_position += step;
    }
    // Makes the position relative to the next buffer. At 8000 Hz the last sample of a buffer is
    // left waiting at -8000, halfway between the frame saved below and the next buffer's first.
    m_position -= std::int64_t(frames) * unit;
    m_previous = monoFrame(buffer, frames - 1);
}

struct PocketsphinxRecognizer::Job {
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
    Handler handler;
    std::atomic<bool> cancelled = false;
};

namespace {
class PocketsphinxTask final : public SpeechRecognitionTask {
public:
    explicit PocketsphinxTask(std::shared_ptr<PocketsphinxRecognizer::Job> job) : m_job(std::move(job)) {}
    void cancel() override
    {
        // The flag is set before the wake, so a worker that returns from take() because of it
        // finds the job cancelled.
        m_job->cancelled = true;
        m_job->request->wake();
    }

private:
    std::shared_ptr<PocketsphinxRecognizer::Job> m_job;
};
}

// The worker's state; the thread keeps the decoder, loaded on first use, for every later task.
struct PocketsphinxRecognizer::Worker {
    QString modelFolder;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Job>> jobs;
    std::shared_ptr<Job> current;
    bool quit = false;

    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    // Set by the worker when the decoder could not be loaded; read on the main thread.
    std::atomic<bool> loadFailed = false;
    // The decoder adapts its cepstral mean as it listens; every task starts from the mean the
    // model came with, so the same audio gives the same words whatever was heard before.
    std::vector<mfcc_t> initialMean;

    ~Worker()
    {
        if (decoder)
            sphinx()->ps_free(decoder);
        if (config)
            sphinx()->cmd_ln_free_r(config);
    }

    void run()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                // The condition is checked under the lock before waiting, so a job queued while
                // the worker was busy is not missed. Quit is tested ahead of the queue: jobs still
                // waiting are dropped without a call to their handlers.
                changed.wait(lock, [this] { return quit || !jobs.empty(); });
                if (quit)
                    return;
                job = jobs.front();
                jobs.pop_front();
                // Set under the same lock as the removal from the queue, so the destructor finds
                // the job in one place or the other. The lock is then released for the
                // recognition, so that new jobs can be queued and this one cancelled meanwhile.
                current = job;
            }
            recognise(*job);
            std::lock_guard lock(mutex);
            current.reset();
        }
    }

    bool load()
    {
        if (decoder)
            return true;
        if (!sphinx())
            return false;
        silenceDecoderLog();
        const QByteArray hmm = QFile::encodeName(acousticModel(modelFolder));
        const QByteArray lm = QFile::encodeName(languageModel(modelFolder));
        const QByteArray dict = QFile::encodeName(dictionary(modelFolder));
        // Takes name and value pairs closed by a null. The byte arrays are named variables so that
        // their pointers last through the call.
        config = sphinx()->cmd_ln_init(nullptr, sphinx()->ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
                             "-dict", dict.constData(), nullptr);
        if (!config)
            return false;
        decoder = sphinx()->ps_init(config);
        if (!decoder)
            return false;
        // Without a live mean the saved one stays empty, and recognise() then skips the reset.
        if (cmn_t* cmn = liveMean()) {
            initialMean.resize(size_t(cmn->veclen));
            sphinx()->cmn_live_get(cmn, initialMean.data());
        }
        return true;
    }

    cmn_t* liveMean() const
    {
        feat_t* features = sphinx()->ps_get_feat(decoder);
        return features ? features->cmn_struct : nullptr;
    }

    static QString hypothesis(ps_decoder_t* decoder)
    {
        const char* text = sphinx()->ps_get_hyp(decoder, nullptr);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    }

    // Unless cancelled, a job ends with one closing report, either a final result or an error,
    // after any partial results. Cancellation is noticed only at the checks, so a report already
    // on its way can still arrive after cancel(). Once the utterance has started, every way out
    // ends it, leaving the decoder ready for the next job.
    void recognise(Job& job)
    {
        if (job.cancelled)
            return;
        if (!load()) {
            // Before the report, so whoever handles it already finds the recogniser unavailable.
            loadFailed = true;
            job.handler(std::nullopt, QStringLiteral("The speech model could not be loaded."));
            return;
        }
        if (sphinx()->ps_start_utt(decoder) < 0) {
            job.handler(std::nullopt, QStringLiteral("Speech recognition could not start."));
            return;
        }
        if (cmn_t* cmn = liveMean(); cmn && !initialMean.empty())
            sphinx()->cmn_live_set(cmn, initialMean.data());
        // New for each job, since it carries a position and a frame over from one buffer to the
        // next.
        DecoderAudioConverter converter;
        std::vector<std::int16_t> samples;
        QString heard;
        for (;;) {
            bool ended = false;
            const std::deque<AudioBuffer> buffers = job.request->take(&ended);
            if (job.cancelled) {
                sphinx()->ps_end_utt(decoder);
                return;
            }
            bool captureEnded = false;
            samples.clear();
            for (const AudioBuffer& buffer : buffers) {
                // Appends, so all buffers of one take reach the decoder as a single block.
                converter.convert(buffer, samples);
                captureEnded = captureEnded || buffer.captureEnded;
            }
            // The two FALSE arguments ask for the search to run as audio is fed, and say that this
            // block is not the whole utterance.
            if (!samples.empty() && sphinx()->ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE) < 0) {
                sphinx()->ps_end_utt(decoder);
                job.handler(std::nullopt, QStringLiteral("Speech recognition failed."));
                return;
            }
            if (job.request->shouldReportPartialResults() && !samples.empty()) {
                const QString now = hypothesis(decoder);
                if (now != heard && !now.isEmpty()) {
                    heard = now;
                    job.handler(SpeechRecognitionResult{heard, false}, std::nullopt);
                }
            }
            // Tested before the normal end: when both arrive in one take, the error is reported
            // and the text heard so far is not.
            if (captureEnded) {
                sphinx()->ps_end_utt(decoder);
                job.handler(std::nullopt, QStringLiteral("The microphone stopped."));
                return;
            }
            if (ended) {
                // The final text is read after the utterance is ended, because ending it lets the
                // decoder finish the audio it still holds.
                sphinx()->ps_end_utt(decoder);
                const QString text = hypothesis(decoder);
                if (job.cancelled)
                    return;
                if (text.isEmpty())
                    job.handler(std::nullopt, QStringLiteral("No speech was recognised."));
                else
                    job.handler(SpeechRecognitionResult{text, true}, std::nullopt);
                return;
            }
        }
    }
};

QString PocketsphinxRecognizer::defaultModelFolder()
{
    return QStringLiteral(QUORSPAN_POCKETSPHINX_MODELDIR "/en-us");
}

std::unique_ptr<PocketsphinxRecognizer> PocketsphinxRecognizer::forLocale(const QLocale& locale, const QString& modelFolder)
{
    // Only the language is compared, so British English also gets this model; the plain C locale
    // counts as English.
    const bool english = locale.language() == QLocale::C || locale.language() == QLocale::English;
    if (!english)
        return nullptr;
    return std::make_unique<PocketsphinxRecognizer>(modelFolder);
}

PocketsphinxRecognizer::PocketsphinxRecognizer(QString modelFolder)
    : m_modelFolder(std::move(modelFolder))
    , m_worker(std::make_shared<Worker>())
{
    // Set before the thread starts, so the worker can read it without the lock.
    m_worker->modelFolder = m_modelFolder;
    m_thread = std::thread([worker = m_worker] { worker->run(); });
}

// Blocks until the worker has left its current job; the wake gets it out of a wait for audio. As
// handlers run on the worker thread, the recogniser must not be destroyed from inside one: the
// thread cannot join itself.
PocketsphinxRecognizer::~PocketsphinxRecognizer()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->quit = true;
        for (const auto& job : m_worker->jobs)
            job->cancelled = true;
        if (m_worker->current) {
            m_worker->current->cancelled = true;
            m_worker->current->request->wake();
        }
    }
    m_worker->changed.notify_all();
    m_thread.join();
}

bool PocketsphinxRecognizer::isAvailable() const
{
    // The files are looked up on each call, while a failed load counts for the rest of this
    // recogniser's life.
    return !m_worker->loadFailed && QFileInfo(acousticModel(m_modelFolder)).isDir()
           && QFileInfo(languageModel(m_modelFolder)).isFile() && QFileInfo(dictionary(m_modelFolder)).isFile();
}

// Returns at once; the handler is called later on the worker thread, after the jobs queued
// earlier. The task shares the job only to cancel it, and letting go of the task does not stop the
// recognition.
std::shared_ptr<SpeechRecognitionTask> PocketsphinxRecognizer::recognitionTask(
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request, Handler handler)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->handler = std::move(handler);
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->jobs.push_back(job);
    }
    m_worker->changed.notify_all();
    return std::make_shared<PocketsphinxTask>(job);
}
