// Dictation over fake layers: how the seed and the recognised text join, how a session ends,
// the failure texts, and reports that cross from the recogniser's thread.
#include "LogLines.h"
#include "platform/FakeAudioInput.h"
#include "platform/FakeSpeechRecognizer.h"
#include "platform/SpeechPermissions.h"
#include "ui/composer/SpeechDictation.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Authorization = SpeechPermissions::Authorization;

// These texts are compared in full with lastError(), so a change of wording in the dictation has
// to be repeated here.
const QString noInputText = QStringLiteral("No microphone input is available. Connect or enable a microphone and try again.");
const QString startFailedText = QStringLiteral("Microphone failed to start.");
const QString unavailableText = QStringLiteral("Speech recognition is unavailable right now.");

// Owns the fakes together with the dictation under test, so a test can change a layer's answers
// during a session and still inspect the layers once the dictation is gone.
class Dictation : public ::testing::Test {
public:
    void SetUp() override { make(true); }

    void make(bool withRecognizer)
    {
        // Assigning alone would build the new dictation before destroying the old one, and the old
        // one's teardown would then act on fakes the new one already shares.
        dictation.reset();
        dictation = std::make_unique<SpeechDictation>(
            SpeechDictation::Layers{audio, permissions, withRecognizer ? recognizer : nullptr});
    }
    // Blocks until the coroutine has finished, so a test can check the outcome on the next line.
    // During a recording the same call stops it and the seed is not used.
    void toggle(const QString& seed) { QCoro::waitFor(dictation->toggle(seed)); }
    // Hands the reports queued by the recogniser's thread to the main thread.
    static void deliverReports() { QCoreApplication::sendPostedEvents(); }
    // Needs a session that got as far as creating a task, and refers to the newest one. A test
    // that wants an older task keeps the pointer from lastTask() before toggling again.
    FakeSpeechRecognizer::Task& task() { return *recognizer->lastTask(); }
    // A null value means that no session has completed, which differs from completing with an
    // empty text.
    QVariant completed() const { return dictation->completedTranscript(); }

    std::shared_ptr<FakeAudioInput> audio = std::make_shared<FakeAudioInput>();
    std::shared_ptr<FakeSpeechPermissions> permissions = std::make_shared<FakeSpeechPermissions>();
    std::shared_ptr<FakeSpeechRecognizer> recognizer = std::make_shared<FakeSpeechRecognizer>();
    // Declared last so that it is destroyed first, while the fixture still holds the layers.
    std::unique_ptr<SpeechDictation> dictation;
};

TEST_F(Dictation, TheTranscriptContinuesTheSeed)
{
    struct Case {
        QString seed;
        QString heard;
        QString afterResult;
    };
    // The seed is trimmed at both ends and joined to the words by one space, so "hello " and
    // "world" give "hello world". A seed of nothing but whitespace adds neither text nor space.
    const Case cases[] = {
        {QStringLiteral("hello "), QStringLiteral("world"), QStringLiteral("hello world")},
        {QStringLiteral("  \n \n"), QStringLiteral("world"), QStringLiteral("world")},
        {QString(), QStringLiteral("open the window"), QStringLiteral("open the window")},
        {QStringLiteral("\tDear team,\n"), QStringLiteral("thanks"), QStringLiteral("Dear team, thanks")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed.toStdString());
        toggle(c.seed);
        ASSERT_TRUE(dictation->isRecording());
        EXPECT_EQ(dictation->transcript(), c.seed); // unchanged, trailing space and all
        task().partial(c.heard);
        // Reports are queued even when they come from the main thread, so the transcript does not
        // follow a report until this call.
        deliverReports();
        EXPECT_EQ(dictation->transcript(), c.afterResult);
        EXPECT_TRUE(dictation->isRecording());
        // Without the stop, the next round's toggle() would end this session instead of starting
        // one with its own seed.
        dictation->stop();
    }
}

// Whoever takes the completed text may rely on isRecording() still being true at that moment; the
// order of the two signals is part of the contract.
TEST_F(Dictation, AFinalResultCompletesTheSessionBeforeRecordingEnds)
{
    toggle(QStringLiteral("Note:"));
    QStringList seen;
    QObject::connect(dictation.get(), &DictationService::completedTranscriptChanged, [&] {
        seen << QStringLiteral("completed %1 while recording %2").arg(completed().toString()).arg(dictation->isRecording());
    });
    QObject::connect(dictation.get(), &DictationService::isRecordingChanged,
                     [&] { seen << QStringLiteral("recording %1").arg(dictation->isRecording()); });
    task().partial(QStringLiteral("open"));
    // A result replaces the words of the one before it and is joined to the seed afresh, hence
    // "Note: open the window" and not "Note: open open the window".
    task().final(QStringLiteral("open the window"));
    deliverReports();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("completed Note: open the window while recording 1"), QStringLiteral("recording 0")}));
    EXPECT_EQ(dictation->transcript(), QStringLiteral("Note: open the window"));

    // The session is over: a straggler of it changes nothing.
    seen.clear();
    task().final(QStringLiteral("something else"));
    task().fail();
    deliverReports();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(dictation->transcript(), QStringLiteral("Note: open the window"));
    EXPECT_EQ(completed().toString(), QStringLiteral("Note: open the window"));
}

TEST_F(Dictation, ARecognitionErrorBeforeAnyResultCompletesWithTheSeedAsPassed)
{
    const QString seed = QStringLiteral("  draft in progress \n");
    toggle(seed);
    task().fail(QStringLiteral("no speech"));
    deliverReports();
    // With nothing recognised the seed comes back untouched, outer spaces and newline included,
    // unlike the trimmed form used when words are joined to it.
    EXPECT_EQ(completed().toString(), seed);
    EXPECT_FALSE(dictation->isRecording());
    EXPECT_TRUE(dictation->lastError().isEmpty());
    EXPECT_TRUE(task().cancelled);
}

// The model files were there, so the session started, but the recogniser could not load them:
// that is no passing recognition error, and the user is told why dictation stopped.
TEST_F(Dictation, ARecogniserThatCannotLoadSaysItIsUnavailable)
{
    toggle(QStringLiteral("seed"));
    ASSERT_TRUE(dictation->isRecording());
    // Set only once the session runs, because a recogniser that is unavailable at toggle time
    // already fails the start. The same fail() with the recogniser still available ends the
    // session without any error text.
    recognizer->available = false; // what the recogniser concludes before it reports
    task().fail(QStringLiteral("The speech model could not be loaded."));
    deliverReports();
    EXPECT_FALSE(dictation->isRecording());
    EXPECT_EQ(dictation->lastError(), unavailableText);
}

TEST_F(Dictation, ReportsOfAnEarlierSessionAreIgnored)
{
    toggle(QStringLiteral("first"));
    const auto earlier = recognizer->lastTask();
    toggle(QString()); // stops
    toggle(QStringLiteral("second"));
    ASSERT_NE(recognizer->lastTask(), earlier);
    // These arrive while a session is recording again, so a check of isRecording() could not
    // reject them; a report has to be matched to the session it came from.
    earlier->partial(QStringLiteral("late words"));
    earlier->final(QStringLiteral("late words"));
    deliverReports();
    EXPECT_TRUE(dictation->isRecording());
    EXPECT_EQ(dictation->transcript(), QStringLiteral("second"));
    EXPECT_TRUE(completed().isNull());
}

TEST_F(Dictation, AUserStopNeverCompletesTheSession)
{
    toggle(QStringLiteral("a"));
    task().partial(QStringLiteral("b"));
    deliverReports();
    dictation->stop();
    task().final(QStringLiteral("b c"));
    deliverReports();
    EXPECT_TRUE(completed().isNull());
    // The last partial result delivered before the stop stays in the transcript; the final text
    // that comes after it is dropped.
    EXPECT_EQ(dictation->transcript(), QStringLiteral("a b"));
    EXPECT_TRUE(task().cancelled);
    EXPECT_FALSE(audio->isRunning());
    EXPECT_FALSE(audio->hasTap());
}

TEST_F(Dictation, EachFailureHasItsTextAndLeavesNothingRunning)
{
    // arrange changes the fixture before the toggle, asked lists the permission requests expected
    // in order, and logLines counts the speech log lines.
    struct Case {
        const char* name;
        std::function<void(Dictation&)> arrange;
        QString error;
        QStringList asked;
        int logLines;
    };
    // Speech permission is asked first, and a refusal ends the attempt before the microphone
    // question. The rows that expect both show that the recogniser and the audio format are judged
    // only after the two answers.
    const QStringList both{QStringLiteral("speech"), QStringLiteral("record")};
    const Case cases[] = {
        {"speech not authorised", [](Dictation& t) { t.permissions->speechAnswer = Authorization::denied; },
         QStringLiteral("Speech recognition permission is required for dictation."), {QStringLiteral("speech")}, 0},
        {"speech not yet determined", [](Dictation& t) { t.permissions->speechAnswer = Authorization::notDetermined; },
         QStringLiteral("Speech recognition permission is required for dictation."), {QStringLiteral("speech")}, 0},
        {"recording refused", [](Dictation& t) { t.permissions->recordAnswer = false; },
         QStringLiteral("Microphone permission is required for dictation."), both, 0},
        {"no recogniser", [](Dictation& t) { t.make(false); }, unavailableText, both, 0},
        {"recogniser unavailable", [](Dictation& t) { t.recognizer->available = false; }, unavailableText, both, 0},
        {"no channels", [](Dictation& t) { t.audio->format = AudioFormat{0, 16000}; }, noInputText, both, 1},
        {"no sample rate", [](Dictation& t) { t.audio->format = AudioFormat{1, 0}; }, noInputText, both, 1},
        {"start refused", [](Dictation& t) { t.audio->startSucceeds = false; }, startFailedText, both, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New fakes for each row, since refusals and recorded calls would otherwise leak into the
        // next one. make() has to follow, because the dictation holds on to the layers it was
        // built with.
        audio = std::make_shared<FakeAudioInput>();
        permissions = std::make_shared<FakeSpeechPermissions>();
        recognizer = std::make_shared<FakeSpeechRecognizer>();
        make(true);
        // Runs after make(true): the rows alter fakes the dictation already shares, and the row
        // without a recogniser builds its own dictation in place of this one.
        c.arrange(*this);
        LogLines log;
        toggle(QStringLiteral("seed"));
        EXPECT_EQ(dictation->lastError(), c.error);
        EXPECT_EQ(permissions->asked, c.asked);
        EXPECT_FALSE(dictation->isRecording());
        EXPECT_FALSE(audio->isRunning());
        EXPECT_FALSE(audio->hasTap());
        // The fake keeps tasks after a session has stopped, so an empty list means none was ever
        // created. This includes the refused start, so the audio has to start before a recognition
        // task is made.
        EXPECT_TRUE(recognizer->tasks.empty());
        EXPECT_FALSE(audio->deliver()); // nothing is listening any more
        const QStringList speechLines = log.lines().filter(QStringLiteral(".Speech "));
        EXPECT_EQ(speechLines.size(), c.logLines) << speechLines.join(QLatin1Char('\n')).toStdString();
        if (c.logLines == 1) {
            EXPECT_TRUE(speechLines.constFirst().endsWith(QStringLiteral("No usable microphone input format was available.")));
        }
    }
}

TEST_F(Dictation, ARefusedStartRemovesTheTapItInstalled)
{
    audio->startSucceeds = false;
    toggle(QString());
    const QStringList calls = audio->calls;
    const qsizetype started = calls.indexOf(QStringLiteral("start"));
    // indexOf() gives -1 when there was no start call, and the two slices below would then prove
    // nothing about the order.
    ASSERT_GE(started, 0);
    EXPECT_TRUE(calls.mid(0, started).contains(QStringLiteral("installTap 1024")));
    // The tap goes in before the start, so a refused start has to take it out again or it would
    // stay on an input that never ran.
    EXPECT_TRUE(calls.mid(started).contains(QStringLiteral("removeTap")));
}

TEST_F(Dictation, AFailedStartKeepsTheTranscriptAndTheErrorOutlivesSuccess)
{
    toggle(QStringLiteral("one"));
    task().final(QStringLiteral("two"));
    deliverReports();
    ASSERT_EQ(completed().toString(), QStringLiteral("one two"));

    audio->startSucceeds = false;
    toggle(QStringLiteral("other seed"));
    EXPECT_EQ(dictation->transcript(), QStringLiteral("one two"));
    // A failed start clears the earlier completion but leaves the transcript at "one two"; the new
    // seed replaces it only when a session really begins.
    EXPECT_TRUE(completed().isNull());
    EXPECT_EQ(dictation->lastError(), startFailedText);

    audio->startSucceeds = true;
    toggle(QStringLiteral("three"));
    EXPECT_TRUE(dictation->isRecording());
    EXPECT_EQ(dictation->transcript(), QStringLiteral("three"));
    // Success does not clear the last error, so lastError() alone does not tell whether the
    // current session is in trouble.
    EXPECT_EQ(dictation->lastError(), startFailedText);
}

TEST_F(Dictation, TogglingWhileRecordingStopsWithoutAsking)
{
    toggle(QString());
    // Forgets the questions of the first toggle, so that an empty list proves the second one asked
    // nothing.
    permissions->asked.clear();
    toggle(QStringLiteral("ignored"));
    EXPECT_FALSE(dictation->isRecording());
    EXPECT_TRUE(permissions->asked.isEmpty());
    EXPECT_TRUE(completed().isNull());
    EXPECT_EQ(recognizer->tasks.size(), 1u);
}

TEST_F(Dictation, StoppingWhenIdleStillAdvancesAndPublishes)
{
    QSignalSpy recording(dictation.get(), &DictationService::isRecordingChanged);
    const qint64 before = dictation->sessionGeneration();
    dictation->stop();
    dictation->stop();
    // Each stop moves the generation on and publishes, even when idle and with the value
    // unchanged. Two stops therefore give +2 and two signals, so listeners must accept a repeated
    // false.
    EXPECT_EQ(dictation->sessionGeneration(), before + 2);
    EXPECT_EQ(recording.count(), 2);
    EXPECT_FALSE(dictation->isRecording());
    EXPECT_FALSE(audio->calls.contains(QStringLiteral("stop"))); // it was never running
}

TEST_F(Dictation, ReportsFromTheRecognisersThreadArriveInOrder)
{
    toggle(QString());
    QStringList seen;
    // Connected after the toggle so that seen holds only what the worker's reports cause. The
    // empty seed keeps each transcript equal to the bare number.
    QObject::connect(dictation.get(), &DictationService::transcriptChanged, [&] { seen << dictation->transcript(); });
    const auto running = recognizer->lastTask();
    std::thread worker([running] {
        for (int i = 1; i <= 200; ++i)
            running->partial(QString::number(i));
    });
    // Once joined, all 200 reports are queued, so the single delivery must publish each of them in
    // order. Merging them down to the latest would fail here.
    worker.join();
    deliverReports();
    QStringList expected;
    for (int i = 1; i <= 200; ++i)
        expected << QString::number(i);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dictation->transcript(), QStringLiteral("200"));
}

TEST_F(Dictation, ABufferAfterStopReachesNoRequest)
{
    toggle(QString());
    // Held separately because the request is still needed after the session that created it has
    // stopped.
    const auto request = task().request;
    ASSERT_TRUE(audio->deliver());
    EXPECT_EQ(request->appendedCount(), 1);
    dictation->stop();
    EXPECT_FALSE(audio->deliver());
    request->append(AudioBuffer{AudioFormat{1, 16000}, std::vector<float>(1024, 0.f), false}); // a tap call already under way
    // Removing the tap cannot call back a buffer already on its way, so the request itself has to
    // refuse it; the count stays at the one buffer delivered before the stop.
    EXPECT_EQ(request->appendedCount(), 1);
}

TEST_F(Dictation, DestroyingARecordingSessionMidStreamIsClean)
{
    toggle(QStringLiteral("seed"));
    const auto running = recognizer->lastTask();
    std::atomic<bool> go = true;
    std::atomic<int> sent = 0;
    // The thread uses the test's locals by reference and must be joined before they go. No ASSERT
    // may stand before the join either: it would return with the thread still joinable, which ends
    // the process.
    std::thread stream([&] {
        while (go) {
            audio->deliver();
            running->partial(QStringLiteral("word %1").arg(++sent));
        }
    });
    // Makes sure buffers and reports are really flowing before the dictation is destroyed;
    // otherwise the thread might not even have started.
    while (sent < 50)
        std::this_thread::yield();
    int published = 0;
    QObject counter;
    // No events are processed between here and the reset, so whatever is counted comes from the
    // destruction itself or from reports delivered after it.
    for (auto signal : {&DictationService::transcriptChanged, &DictationService::completedTranscriptChanged,
                        &DictationService::isRecordingChanged})
        QObject::connect(dictation.get(), signal, &counter, [&] { ++published; });
    dictation.reset();
    const int sentAtDestruction = sent;
    // Keeps the stream going for another 50 rounds, so that buffers and reports also reach the
    // layers when their dictation no longer exists.
    while (sent < sentAtDestruction + 50)
        std::this_thread::yield();
    go = false;
    stream.join();
    // Flushes what is still queued, since a report meant for the destroyed dictation would show
    // itself only on delivery.
    deliverReports();
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(audio->isRunning());
    EXPECT_FALSE(audio->hasTap());
    EXPECT_TRUE(running->cancelled);
}

} // namespace
