// The pocketsphinx recogniser with its packaged model, on recorded speech fed as a microphone tap
// would feed it.
#include "SpeechFixture.h"
#include "platform/PocketsphinxRecognizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// What one task reported, gathered from the worker thread.
struct Reports {
    // Held by the handler on the worker thread and by waitForEnd() on the test thread.
    std::mutex mutex;
    std::condition_variable changed;
    QStringList partials;
    // Stays empty when the task ends with an error that brings no result.
    std::optional<SpeechRecognitionResult> final;
    std::optional<QString> error;
    bool ended = false;

    // The returned function keeps a pointer to this object, so a Reports must outlive any call the
    // recogniser may still make. The tests declare it before the request and the task, so it is
    // destroyed after them.
    SpeechRecognizer::Handler handler()
    {
        return [this](std::optional<SpeechRecognitionResult> result, std::optional<QString> failure) {
            std::lock_guard lock(mutex);
            if (result && !result->isFinal && !failure)
                partials << result->text;
            // A failure ends the task even if a partial result comes with it; that text is then
            // stored here and not added to the partials.
            if ((result && result->isFinal) || failure) {
                final = result;
                error = failure;
                ended = true;
            }
            changed.notify_all();
        };
    }
    bool waitForEnd()
    {
        // The condition is checked under the lock before waiting, so an end reported earlier is
        // not missed. Partial reports also wake the wait, but it goes on until the end comes or 60
        // seconds pass, which returns false.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [this] { return ended; });
    }
};

// Plays the whole recording through one task and returns its final text, or an empty string if
// none came. Expectations here don't stop the test, so callers check the text themselves.
QString recognise(PocketsphinxRecognizer& recognizer, QStringList* partials = nullptr)
{
    const AudioBuffer whole = SpeechFixture::read(SpeechFixture::path("open-the-window.wav"));
    EXPECT_GT(whole.samples.size(), 16000u);
    Reports reports;
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>(true, true);
    const auto task = recognizer.recognitionTask(request, reports.handler());
    for (const AudioBuffer& buffer : SpeechFixture::split(whole, 1024))
        request->append(buffer);
    // Must follow the last buffer: it tells the recogniser that no more audio will come, and the
    // final report is awaited next.
    request->endAudio();
    EXPECT_TRUE(reports.waitForEnd());
    EXPECT_FALSE(reports.error) << reports.error.value_or(QString()).toStdString();
    if (partials)
        *partials = reports.partials;
    return reports.final ? reports.final->text : QString();
}

TEST(PocketsphinxRecognition, RecognisesRecordedSpeechTheSameWayEveryTime)
{
    const auto recognizer = PocketsphinxRecognizer::forLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(recognizer);
    ASSERT_TRUE(recognizer->isAvailable()) << "the pocketsphinx-en-us package provides the model";
    QStringList partials;
    const QString first = recognise(*recognizer, &partials);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(partials.isEmpty());
    // removeDuplicates() returns how many entries it removed, so 0 means that no text occurred
    // twice, even with others in between.
    EXPECT_EQ(partials.removeDuplicates(), 0); // a partial report comes only when the text changes
    EXPECT_EQ(first, first.toLower());
    EXPECT_TRUE(first.contains(QStringLiteral("window"))) << first.toStdString();
    // The second run uses the same recogniser, so anything left over from the first utterance that
    // changed the text would show here.
    EXPECT_EQ(recognise(*recognizer), first);
}

TEST(PocketsphinxRecognition, ExistsOnlyForEnglish)
{
    struct Case {
        QLocale locale;
        bool exists;
    };
    // The C locale, which a process has when no language is set, counts as English, and British
    // English is served by the same en-us model.
    const Case cases[] = {
        {QLocale::c(), true},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), true},
        {QLocale(QLocale::French, QLocale::France), false},
        {QLocale(QLocale::German, QLocale::Germany), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(bool(PocketsphinxRecognizer::forLocale(c.locale)), c.exists);
    }
}

TEST(PocketsphinxRecognition, IsUnavailableWithoutTheDictionary)
{
    // Links two of the three model parts into an empty folder, leaving the installed model
    // untouched while the dictionary is missing.
    QTemporaryDir folder;
    const QDir model(PocketsphinxRecognizer::defaultModelFolder());
    ASSERT_TRUE(QFile::link(model.filePath(QStringLiteral("en-us")), QDir(folder.path()).filePath(QStringLiteral("en-us"))));
    ASSERT_TRUE(QFile::link(model.filePath(QStringLiteral("en-us.lm.bin")), QDir(folder.path()).filePath(QStringLiteral("en-us.lm.bin"))));
    PocketsphinxRecognizer withoutDictionary(folder.path());
    EXPECT_FALSE(withoutDictionary.isAvailable());
    ASSERT_TRUE(QFile::link(model.filePath(QStringLiteral("cmudict-en-us.dict")),
                            QDir(folder.path()).filePath(QStringLiteral("cmudict-en-us.dict"))));
    // The same object now answers differently, so availability has to be looked up on each call
    // and not remembered from construction.
    EXPECT_TRUE(withoutDictionary.isAvailable());
}

TEST(PocketsphinxRecognition, CaptureThatStopsByItselfEndsWithAnError)
{
    PocketsphinxRecognizer recognizer(PocketsphinxRecognizer::defaultModelFolder());
    Reports reports;
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>(true, true);
    const auto task = recognizer.recognitionTask(request, reports.handler());
    const AudioBuffer whole = SpeechFixture::read(SpeechFixture::path("open-the-window.wav"));
    std::vector<AudioBuffer> parts = SpeechFixture::split(whole, 1024);
    // Cut first and mark afterwards, so that the flag sits on the last buffer sent. endAudio() is
    // not called here: the flag alone must end the task.
    parts.resize(parts.size() / 2);
    parts.back().captureEnded = true;
    for (const AudioBuffer& buffer : parts)
        request->append(buffer);
    ASSERT_TRUE(reports.waitForEnd());
    EXPECT_TRUE(reports.error);
}

TEST(PocketsphinxRecognition, ACancelledTaskReportsNothingMore)
{
    PocketsphinxRecognizer recognizer(PocketsphinxRecognizer::defaultModelFolder());
    Reports cancelled;
    auto request = std::make_shared<SpeechAudioBufferRecognitionRequest>(true, true);
    const auto task = recognizer.recognitionTask(request, cancelled.handler());
    // Cancelled before any audio is appended; ending the audio afterwards must not bring out a
    // late final report.
    task->cancel();
    request->endAudio();
    // The next task runs on the same worker only after the cancelled one is done with it.
    EXPECT_FALSE(recognise(recognizer).isEmpty());
    std::lock_guard lock(cancelled.mutex);
    // ended is set by a final result and by an error alike, so false rules out both.
    EXPECT_FALSE(cancelled.ended);
}

} // namespace
