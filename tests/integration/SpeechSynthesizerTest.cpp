// The desktop voice, on a machine with no audio device: each utterance still ends with exactly
// one report, and the rate reaches Qt's scale the right way round.
#include "TestSupport.h"
#include "platform/QtSpeechSynthesizer.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(DesktopVoice, AStoppedUtteranceIsReportedOnce)
{
    QtSpeechSynthesizer voice;
    QStringList reports;
    QObject::connect(&voice, &SpeechSynthesizer::finished, [&](int id) { reports << QStringLiteral("finished %1").arg(id); });
    QObject::connect(&voice, &SpeechSynthesizer::cancelled, [&](int id) { reports << QStringLiteral("cancelled %1").arg(id); });
    const int utterance = voice.speak(QStringLiteral("Hello there."), 1.0, 1.0);
    voice.stopImmediately();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !reports.isEmpty(); }));
    // Anything the engine still had to say about it has been said by the time the next one ends.
    const int next = voice.speak(QStringLiteral("Again."), 1.0, 1.0);
    voice.stopImmediately();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return reports.size() >= 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 2) << reports.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(reports.at(0).endsWith(QStringLiteral(" %1").arg(utterance)));
    EXPECT_TRUE(reports.at(1).endsWith(QStringLiteral(" %1").arg(next)));
}

TEST(DesktopVoice, StoppingBeforeAnythingWasSaidReportsNothing)
{
    QtSpeechSynthesizer voice;
    QStringList reports;
    QObject::connect(&voice, &SpeechSynthesizer::finished, [&](int id) { reports << QStringLiteral("finished %1").arg(id); });
    QObject::connect(&voice, &SpeechSynthesizer::cancelled, [&](int id) { reports << QStringLiteral("cancelled %1").arg(id); });
    voice.stopImmediately();
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char(',')).toStdString();
    // The voice made on the first utterance still reports it.
    const int utterance = voice.speak(QStringLiteral("Hello."), 1.0, 1.0);
    voice.stopImmediately();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(reports.constFirst().endsWith(QStringLiteral(" %1").arg(utterance)));
}

TEST(DesktopVoice, TheRateMultiplierMapsOntoQtsScale)
{
    EXPECT_EQ(QtSpeechSynthesizer::engineScale(1.0), 0.0);
    EXPECT_LT(QtSpeechSynthesizer::engineScale(0.75), 0.0);
    EXPECT_GT(QtSpeechSynthesizer::engineScale(1.25), 0.0);
    double previous = -2;
    for (double multiplier : {0.0, 0.01, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 100.0}) {
        SCOPED_TRACE(multiplier);
        const double scaled = QtSpeechSynthesizer::engineScale(multiplier);
        EXPECT_GE(scaled, -1.0);
        EXPECT_LE(scaled, 1.0);
        EXPECT_GE(scaled, previous);
        previous = scaled;
    }
}

} // namespace
