// Twenty seconds of recorded speech (the test recording repeated) pushed through our pocketsphinx
// recogniser in 1024-frame buffers as fast as it takes them, beside bare pocketsphinx calls
// decoding the same samples, in the same run. Prints both, the ratio (aim: within 1.2x) and the
// real-time factor of the recogniser (time taken per second of audio).
#include "BenchSupport.h"
#include "SpeechFixture.h"

#include "platform/PocketsphinxRecognizer.h"

#include <QDir>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace {
constexpr double Seconds = 20;

// Repeats the recording until it is long enough, then cuts the last copy short. The length counts
// the samples of all channels: 16000 Hz mono would need 20 * 16000 = 320000.
AudioBuffer twentySeconds()
{
    const AudioBuffer once = SpeechFixture::read(SpeechFixture::path("open-the-window.wav"));
    AudioBuffer whole;
    whole.format = once.format;
    const size_t wanted = size_t(Seconds * once.format.sampleRate) * size_t(once.format.channels);
    // An empty recording would never reach the wanted size, so the loop is skipped for it.
    while (!once.samples.empty() && whole.samples.size() < wanted)
        whole.samples.insert(whole.samples.end(), once.samples.begin(), once.samples.end());
    whole.samples.resize(wanted);
    return whole;
}

// Built at first use and then shared, so both benchmarks decode the same samples.
const AudioBuffer& audio()
{
    static const AudioBuffer whole = twentySeconds();
    return whole;
}

// Runs one request to its end and blocks until the callback delivers a final result or an error;
// an error's message is returned as the text.
QString recognise(PocketsphinxRecognizer& recognizer, const std::vector<AudioBuffer>& buffers)
{
    std::mutex mutex;
    std::condition_variable done;
    std::optional<QString> text;
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>(true, true);
    const auto task = recognizer.recognitionTask(request, [&](std::optional<SpeechRecognitionResult> result, std::optional<QString> error) {
        // Partial results must not end the wait, or the timing would stop before the audio is
        // decoded.
        if (!error && result && !result->isFinal)
            return;
        std::lock_guard lock(mutex);
        text = result ? result->text : error.value_or(QString());
        done.notify_all();
    });
    for (const AudioBuffer& buffer : buffers)
        request->append(buffer);
    request->endAudio();
    std::unique_lock lock(mutex);
    // The callback may have run before this point; the predicate then ends the wait at once. It
    // writes to this function's locals, so returning has to wait for it.
    done.wait(lock, [&] { return text.has_value(); });
    return *text;
}

void BM_PocketsphinxLayer(benchmark::State& state)
{
    const std::vector<AudioBuffer> buffers = SpeechFixture::split(audio(), 1024);
    PocketsphinxRecognizer recognizer(PocketsphinxRecognizer::defaultModelFolder());
    // This run stays outside the timed loop, as ps_init does in the bare benchmark.
    recognise(recognizer, buffers); // loads the model
    for (auto _ : state)
        benchmark::DoNotOptimize(recognise(recognizer, buffers));
}
// Real time is used because this thread sleeps while it waits for the result, and its CPU time
// would miss work done on another thread.
BENCHMARK(BM_PocketsphinxLayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BarePocketsphinx(benchmark::State& state)
{
    err_set_logfp(nullptr);
    std::vector<std::int16_t> samples;
    DecoderAudioConverter().convert(audio(), samples);
    const QDir model(PocketsphinxRecognizer::defaultModelFolder());
    const QByteArray hmm = QFile::encodeName(model.filePath(QStringLiteral("en-us")));
    const QByteArray lm = QFile::encodeName(model.filePath(QStringLiteral("en-us.lm.bin")));
    const QByteArray dict = QFile::encodeName(model.filePath(QStringLiteral("cmudict-en-us.dict")));
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                   dict.constData(), nullptr);
    ps_decoder_t* decoder = ps_init(config);
    for (auto _ : state) {
        ps_start_utt(decoder);
        // The last chunk may be shorter: 320000 samples make 312 full chunks and one of 512. The
        // two FALSE flags ask for searching as data arrives and say that a chunk is not the whole
        // utterance.
        for (size_t at = 0; at < samples.size(); at += 1024)
            ps_process_raw(decoder, samples.data() + at, std::min<size_t>(1024, samples.size() - at), FALSE, FALSE);
        // Ending the utterance flushes the remaining frames, so it comes before reading the
        // hypothesis, and it lets the next iteration start a new one.
        ps_end_utt(decoder);
        benchmark::DoNotOptimize(ps_get_hyp(decoder, nullptr));
    }
    ps_free(decoder);
    cmd_ln_free_r(config);
}
BENCHMARK(BM_BarePocketsphinx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

// The ratio is only reported and does not affect the exit code. The real-time factor relies on
// both benchmarks using milliseconds: 1500 ms would give 1500 / 1000 / 20 = 0.075.
int main(int argc, char** argv)
{
    const auto times = BenchSupport::runAndRecord(argc, argv);
    const auto comparison = BenchSupport::compare(times, "BM_PocketsphinxLayer", "BM_BarePocketsphinx");
    if (!comparison)
        return 0;
    std::printf("recogniser: %.0f ms, bare pocketsphinx: %.0f ms for %.0f s of audio\n", comparison->measured,
                comparison->baseline, Seconds);
    std::printf("ratio %.2fx (aim: within 1.2x), real-time factor %.3f\n", comparison->ratio(),
                comparison->measured / 1000.0 / Seconds);
    return 0;
}
