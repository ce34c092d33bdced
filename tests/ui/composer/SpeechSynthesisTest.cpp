// Read-aloud over a fake voice: the Markdown clean-up, which reply counts as speaking, and which
// of the voice's reports may clear it.
#include "platform/FakeSpeechSynthesizer.h"
#include "ui/composer/SpeechSynthesis.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Each row runs one text through prepareForSpeech and compares the whole result, so spacing counts
// as much as the marks. With code skipped, a closed fence pair leaves a single space behind:
// "Before\n```...```\nbetween" becomes "Before\n \nbetween". A reply that is only code shrinks to
// that space, which the trim at both ends then removes.
TEST(PrepareForSpeech, TakesOutTheMarkdownTheVoiceWouldRead)
{
    const QChar noBreakSpace(0x00A0);
    struct Case {
        const char* name;
        QString text;
        bool includeCode;
        // Where nothing is left to say, the row expects QString(). QString's == treats null and
        // empty as equal, so either result passes.
        QString spoken;
    };
    const QString onlyCode = QStringLiteral("```swift\nlet answer = 42\n```");
    // Odd fences, traced: in "```a```b```c" the first two fences pair up and go with their "a",
    // the third has no partner and loses only its marks, so "b" and "c" join to "bc". A hash takes
    // the white space after it along, which is why "C# code" ends as "Ccode".
    const Case cases[] = {
        {"a reply that is only code, code skipped", onlyCode, false, QString()},
        {"the same reply, code included", onlyCode, true, QStringLiteral("swift\nlet answer = 42")},
        {"two blocks with prose between", QStringLiteral("Before\n```\na()\n```\nbetween\n```py\nb()\n```\nafter"), false,
         QStringLiteral("Before\n \nbetween\n \nafter")},
        {"a heading", QStringLiteral("## Title"), false, QStringLiteral("Title")},
        {"a hash inside prose joins its words", QStringLiteral("C# code"), false, QStringLiteral("Ccode")},
        {"underscores inside a word", QStringLiteral("my_var_name"), false, QStringLiteral("myvarname")},
        {"emphasis, code and strike marks", QStringLiteral("**bold**, `code` and ~~gone~~"), false,
         QStringLiteral("bold, code and gone")},
        {"five blank lines between paragraphs", QStringLiteral("One\n\n\n\n\n\nTwo"), false, QStringLiteral("One\n\nTwo")},
        {"blank lines at both ends", QStringLiteral("\n\n\n  Hello\n\n\n\n"), false, QStringLiteral("Hello")},
        {"an odd number of fences", QStringLiteral("```a```b```c"), false, QStringLiteral("bc")},
        {"a no-break space after a hash", QStringLiteral("#") + noBreakSpace + QStringLiteral("Title"), false,
         QStringLiteral("Title")},
        {"seven hashes in a row all go", QStringLiteral("####### Deep"), false, QStringLiteral("Deep")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpeechSynthesis::prepareForSpeech(c.text, c.includeCode), c.spoken);
    }
}

// gtest builds a new fixture for each test, so the call log starts empty and the utterance numbers
// start again at 1.
class ReadAloud : public ::testing::Test {
protected:
    // Runs the events queued for this thread. No event loop is running here, so a report that
    // travels as a posted event would otherwise still be waiting when the next check reads the
    // state.
    static void deliverReports() { QCoreApplication::sendPostedEvents(); }

    // Must stay declared above `speech`: members are initialised in declaration order, and
    // `speech` is constructed from this pointer.
    FakeSpeechSynthesizer* voice = new FakeSpeechSynthesizer; // owned by `speech`
    SpeechSynthesis speech{voice};
};

TEST_F(ReadAloud, StartsWithCodeSkippedAtTheVoicesNormalRate)
{
    EXPECT_FALSE(speech.includeCodeBlocks());
    EXPECT_EQ(speech.rate(), 1.0f);
    EXPECT_TRUE(speech.speakingMessageID().isEmpty());
}

TEST_F(ReadAloud, AReplyThatCleansToNothingStopsEarlierSpeechAndSpeaksNothing)
{
    speech.speak(QStringLiteral("a"), QStringLiteral("Hello"));
    speech.speak(QStringLiteral("b"), QStringLiteral("```\nonly code\n```"));
    // The last "stop" is all the second reply adds: its text cleans to nothing, so no second
    // "speak" follows, yet the first reply must still fall silent.
    EXPECT_EQ(voice->calls, (QStringList{QStringLiteral("stop"), QStringLiteral("speak 1 1 1"), QStringLiteral("stop")}));
    EXPECT_TRUE(speech.speakingMessageID().isEmpty());
    EXPECT_FALSE(speech.isSpeaking(QStringLiteral("a")));
    EXPECT_FALSE(speech.isSpeaking(QStringLiteral("b")));
}

TEST_F(ReadAloud, TogglingStopsTheSpeakingReplyAndStartsAnother)
{
    // The empty id matters: speakingMessageID() is empty while idle, so a bare comparison would
    // report a message without an id as speaking.
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QString()})
        EXPECT_FALSE(speech.isSpeaking(id));
    speech.toggle(QStringLiteral("a"), QStringLiteral("First reply"));
    EXPECT_TRUE(speech.isSpeaking(QStringLiteral("a")));
    speech.toggle(QStringLiteral("b"), QStringLiteral("Second reply"));
    EXPECT_TRUE(speech.isSpeaking(QStringLiteral("b")));
    EXPECT_FALSE(speech.isSpeaking(QStringLiteral("a")));
    // The same id again means stop, not restart, so `texts` below still holds two entries.
    speech.toggle(QStringLiteral("b"), QStringLiteral("Second reply"));
    EXPECT_TRUE(speech.speakingMessageID().isEmpty());
    EXPECT_EQ(voice->calls.last(), QStringLiteral("stop"));
    EXPECT_EQ(voice->texts, (QStringList{QStringLiteral("First reply"), QStringLiteral("Second reply")}));
}

TEST_F(ReadAloud, ANewRateReachesOnlyTheNextReply)
{
    speech.speak(QStringLiteral("a"), QStringLiteral("One"));
    speech.setRate(1.5f);
    EXPECT_EQ(voice->rates, (QList<double>{1.0}));
    speech.speak(QStringLiteral("b"), QStringLiteral("Two"));
    // 1.5 is exact in both float and double, so the rate can be compared with == after widening; a
    // value such as 1.1f would not match 1.1.
    EXPECT_EQ(voice->rates, (QList<double>{1.0, 1.5}));
}

TEST_F(ReadAloud, OnlyTheCurrentUtterancesEndClearsTheSpeakingReply)
{
    // The replies become utterances 1 and 2. Reports carry that number, and it is what keeps the
    // late cancel of 1 from clearing "b".
    speech.speak(QStringLiteral("a"), QStringLiteral("One"));
    speech.speak(QStringLiteral("b"), QStringLiteral("Two"));
    voice->reportCancelled(1); // the replaced reply's cancel, arriving late
    deliverReports();
    EXPECT_EQ(speech.speakingMessageID(), QStringLiteral("b"));
    voice->reportFinished(2);
    deliverReports();
    EXPECT_TRUE(speech.speakingMessageID().isEmpty());
}

TEST_F(ReadAloud, AnUtteranceTheVoiceCannotSpeakClearsTheReply)
{
    // A voice that cannot speak ends the utterance with its one report.
    speech.speak(QStringLiteral("a"), QStringLiteral("One"));
    voice->reportFinished(voice->lastUtterance);
    deliverReports();
    EXPECT_TRUE(speech.speakingMessageID().isEmpty());
}

} // namespace
