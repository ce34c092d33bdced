/*
 * Exercises the lock in front of the window: when it is on, what each answer from the device
 * authenticator does to it, and which answers come too late to count. A test scripts the fake
 * authenticator, calls unlock() or enable(), and turns the event loop until the lock is no longer
 * busy, because answers arrive through the queue. While the fake is holding, an answer waits for
 * release(), which leaves room to lock again or switch the lock off in between. The switch itself
 * is a value in the preference store, so tests can change it without the lock taking part; the
 * window's state follows at the next lockIfNeeded() or unlock().
 */
#include "engine/AppLock.h"

#include "LogLines.h"
#include "TestSupport.h"
#include "platform/FakeDeviceAuthenticator.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
using Outcome = DeviceAuthResult::Outcome;

// This must match the category under which the lock writes its log lines, because lockLines()
// finds them by this prefix. With a different name the count would be 0.
const QString category = QStringLiteral(QUORSPAN_APP_ID ".AppLock");

class AppLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::install(&preferences);
    }
    // The installed store is a member of this fixture and is destroyed with it, so the global
    // pointer has to be cleared before that happens.
    void TearDown() override { PreferenceStore::install(nullptr); }

    // Writes the value straight to the store: no password is asked and the window's state does not
    // change. A test that wants a locked window calls lockIfNeeded() afterwards.
    void switchOn() { preferences.setValue(AppLock::defaultsKey, true); }
    // Lets queued answers arrive.
    void settle()
    {
        // A failed ASSERT returns from settle() alone. The test that called it carries on with its
        // next line.
        ASSERT_TRUE(TestSupport::spinUntil([this] { return !lock.isBusy(); }));
    }
    // The lock's lines since `from`, as "<category> <message>".
    qsizetype lockLines(qsizetype from) const
    {
        const QStringList lines = logs.lines();
        // `from` is a line count taken earlier, so the search starts at the first line written
        // since. The space after the category keeps a longer category with the same beginning from
        // being counted.
        return std::count_if(lines.begin() + from, lines.end(),
                             [](const QString& line) { return line.startsWith(category + ' '); });
    }

    // The order of these members matters. The lock keeps pointers to the store and the
    // authenticator, so they are built before it and destroyed after it.
    PreferenceStore preferences;
    FakeDeviceAuthenticator authenticator;
    LogLines logs;
    AppLock lock{&preferences, &authenticator};
};

TEST_F(AppLockTest, OnlyAStoredTrueBoolSwitchesTheLockOn)
{
    // An invalid QVariant marks the row in which nothing is stored. The text "true" and the number
    // 1 would both convert to true, so these rows show that the type is checked and not just the
    // converted value.
    const struct {
        const char* name;
        QVariant stored;
        bool enabled;
    } cases[] = {
        {"missing", QVariant(), false},
        {"false", false, false},
        {"true", true, true},
        {"text", QStringLiteral("true"), false},
        {"number", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.remove(AppLock::defaultsKey);
        if (c.stored.isValid())
            preferences.setValue(AppLock::defaultsKey, c.stored);
        EXPECT_EQ(lock.isEnabled(), c.enabled);
        lock.lockIfNeeded();
        // lockIfNeeded() works both ways: it locks when the switch is on and opens when it is off.
        // One lock serves all rows, so the "text" row also shows that the window locked by the
        // "true" row opens again.
        EXPECT_EQ(lock.isUnlocked(), !c.enabled);
    }
}

// A settings file that lost the switch's value never leaves the window open: the lock may have
// been on. Only the lost switch counts; another value lost leaves an unset switch off.
TEST_F(AppLockTest, ASettingsFileThatLostTheSwitchStartsLocked)
{
    const struct {
        const char* name;
        QByteArray file;
        bool enabled;
    } cases[] = {
        {"the switch does not decode", R"({"format":1,"values":{"faceIDLockEnabled":{"bool":"yes"}}})", true},
        {"the switch has an unknown tag", R"({"format":1,"values":{"faceIDLockEnabled":{"flag":true}}})", true},
        {"the whole file does not decode", R"({"format":1,"values":{"faceIDLockEnabled":{"bool":tr)", true},
        {"an empty file", "", true},
        {"another value does not decode", R"({"format":1,"values":{"customModel":{"int":"x"}}})", false},
        {"the switch reads off", R"({"format":1,"values":{"faceIDLockEnabled":{"bool":false}}})", false},
    };
    const QString folder = QDir(TestSupport::processRoot()).filePath(QStringLiteral("applock-damaged"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with an empty folder, so nothing that the store wrote during the
        // previous row can be read in its place.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("preferences.json"));
        {
            // The file object ends with this block, which closes it and writes out its contents
            // before the store reads the path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        {
            // The damaged store and its lock are gone before the file is opened a second time, so
            // the last check depends on what reached the disk and not on shared memory.
            JsonPreferenceStore damaged(path);
            AppLock started(&damaged, &authenticator);
            started.lockIfNeeded();
            EXPECT_EQ(started.isEnabled(), c.enabled);
            EXPECT_EQ(started.isUnlocked(), !c.enabled);
        }
        // Stored: the next start, with a file that reads whole, is locked as well.
        JsonPreferenceStore reopened(path);
        EXPECT_EQ(AppLock(&reopened, &authenticator).isEnabled(), c.enabled);
    }
}

TEST_F(AppLockTest, WithTheSwitchOffUnlockAsksNothing)
{
    // A new lock starts closed even with the switch off. It opens when lockIfNeeded() or unlock()
    // finds the switch off, and this happens at once, without a queued answer.
    EXPECT_FALSE(lock.isUnlocked());
    lock.unlock(QString());
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_FALSE(lock.isBusy());
    EXPECT_EQ(authenticator.requestCount(), 0);
}

TEST_F(AppLockTest, EachOutcomeOfAnUnlock)
{
    // A refusal closes the window even if it was open. Unavailable and Error leave it as it was,
    // so a fault in the system neither opens it nor throws the user out. An answer without a
    // reason gets a standard text, and the Unavailable rows are the ones that expect a log line.
    const struct {
        const char* name;
        DeviceAuthResult answer;
        bool startsUnlocked;
        bool unlocked;
        QString lastError;
        qsizetype errorLines;
    } cases[] = {
        {"success", {Outcome::Success, {}}, false, true, QString(), 0},
        {"refused", {Outcome::Failed, {}}, false, false, "Authentication failed.", 0},
        {"refused while unlocked", {Outcome::Failed, {}}, true, false, "Authentication failed.", 0},
        {"unavailable with a reason", {Outcome::Unavailable, "Module is unknown"}, false, false, "Module is unknown", 1},
        {"unavailable without one", {Outcome::Unavailable, {}}, true, true, "Authentication is unavailable.", 1},
        {"broken off", {Outcome::Error, "Conversation error"}, true, true, "Conversation error", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppLock fresh(&preferences, &authenticator);
        switchOn();
        // To get an open window with the switch on without using up an answer, the lock is opened
        // while the switch is off and the switch is then stored again. Storing it does not lock
        // the window by itself.
        if (c.startsUnlocked) {
            preferences.setValue(AppLock::defaultsKey, false);
            fresh.lockIfNeeded();
            switchOn();
        }
        const qsizetype from = logs.lines().size();
        authenticator.script({c.answer});
        fresh.unlock(QStringLiteral("hunter2"));
        // The answer is already scripted, but it is delivered through the event loop, so the lock
        // is still busy when unlock() returns.
        EXPECT_TRUE(fresh.isBusy());
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !fresh.isBusy(); }));
        EXPECT_EQ(fresh.isUnlocked(), c.unlocked);
        EXPECT_EQ(fresh.lastError(), c.lastError);
        EXPECT_EQ(lockLines(from), c.errorLines);
        if (c.errorLines) {
            EXPECT_EQ(logs.lines().last(), category + " canEvaluate failed: " + c.lastError);
        }
    }
    // First comes proof that the password reached the authenticator. Without that, its absence
    // from the log below would say little.
    EXPECT_EQ(authenticator.passwords().last(), QStringLiteral("hunter2"));
    for (const QString& line : logs.lines()) // debug lines included
        EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
}

TEST_F(AppLockTest, ASuccessKeepsTheEarlierFailureText)
{
    switchOn();
    authenticator.script({{Outcome::Failed, {}}, {Outcome::Success, {}}});
    lock.unlock(QStringLiteral("wrong"));
    settle();
    lock.unlock(QStringLiteral("right"));
    settle();
    EXPECT_TRUE(lock.isUnlocked());
    // A success does not clear the text of an earlier failure, so lastError() does not tell
    // whether the last attempt worked. isUnlocked() does.
    EXPECT_EQ(lock.lastError(), AppLock::failedText);
}

TEST_F(AppLockTest, RequestsWhileOneRunsAreIgnored)
{
    switchOn();
    // Holding keeps the first request open, so the two calls after it meet a busy lock.
    authenticator.setHolding(true);
    lock.unlock(QStringLiteral("first"));
    lock.unlock(QStringLiteral("second"));
    lock.enable(QStringLiteral("third"));
    EXPECT_EQ(authenticator.requestCount(), 1);
    authenticator.release();
    settle();
    EXPECT_TRUE(lock.isUnlocked());

    lock.lockIfNeeded();
    lock.unlock(QStringLiteral("again"));
    // The count goes from 1 to 2, which belongs to "again" alone. "second" and "third" were
    // dropped, not queued for later. The fake is still holding here, so this answer needs its own
    // release().
    EXPECT_EQ(authenticator.requestCount(), 2);
    authenticator.release();
    settle();
}

TEST_F(AppLockTest, EnablingStoresTheSwitchOnlyAfterASuccess)
{
    const struct {
        const char* name;
        DeviceAuthResult answer;
        bool enabled;
        QString lastError;
    } cases[] = {
        {"refused", {Outcome::Failed, {}}, false, "Authentication failed."},
        {"unavailable", {Outcome::Unavailable, "Authentication service cannot retrieve authentication info"}, false,
         "Authentication service cannot retrieve authentication info"},
        {"broken off", {Outcome::Error, "Conversation error"}, false, "Conversation error"},
        {"success", {Outcome::Success, {}}, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.remove(AppLock::defaultsKey);
        AppLock fresh(&preferences, &authenticator);
        // With no switch stored this opens the window, which is the state in which a user turns
        // the lock on.
        fresh.lockIfNeeded();
        QSignalSpy announced(&fresh, &AppLock::isEnabledChanged);
        authenticator.script({c.answer});
        fresh.enable(QStringLiteral("hunter2"));
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !fresh.isBusy(); }));
        EXPECT_EQ(fresh.isEnabled(), c.enabled);
        // After a failed attempt the key must be missing altogether, not stored as false.
        EXPECT_EQ(preferences.contains(AppLock::defaultsKey), c.enabled);
        EXPECT_EQ(announced.isEmpty(), !c.enabled);
        // Unlike a refused unlock(), a refused enable() leaves the window open. The user was
        // already inside, and the switch never went on.
        EXPECT_TRUE(fresh.isUnlocked());
        EXPECT_EQ(fresh.lastError(), c.lastError);
    }
}

TEST_F(AppLockTest, DisablingAsksNothingAndUnlocks)
{
    switchOn();
    lock.lockIfNeeded();
    QSignalSpy announced(&lock, &AppLock::isEnabledChanged);
    // Switching off happens within the call: no password is asked and no answer is awaited, so the
    // checks follow without settle().
    lock.disable();
    EXPECT_EQ(authenticator.requestCount(), 0);
    EXPECT_EQ(preferences.boolValue(AppLock::defaultsKey), false);
    EXPECT_FALSE(announced.isEmpty());
    EXPECT_TRUE(lock.isUnlocked());
}

TEST_F(AppLockTest, AnAnswerArrivingAfterTheSwitchWentOffChangesNothing)
{
    lock.lockIfNeeded();
    authenticator.setHolding(true);
    // This request is still waiting when disable() runs. If its answer were taken afterwards, it
    // could put the switch back on against the user's last choice.
    lock.enable(QStringLiteral("hunter2"));
    lock.disable();
    authenticator.release();
    settle();
    EXPECT_FALSE(lock.isEnabled());
    EXPECT_TRUE(lock.isUnlocked());

    switchOn();
    lock.lockIfNeeded();
    // The second half does the same with a refusal, which would normally close the window and set
    // an error text. Since the switch went off first, neither may happen. Holding is still on from
    // above, so the answer waits for release().
    authenticator.script({{Outcome::Failed, {}}});
    lock.unlock(QStringLiteral("wrong"));
    lock.disable();
    authenticator.release();
    settle();
    EXPECT_TRUE(lock.isUnlocked());
    EXPECT_TRUE(lock.lastError().isEmpty());
}

// The window locks again (hidden, or another window took the focus) while the system is still
// checking a password: its answer, whatever it is, must not open or mark that window.
TEST_F(AppLockTest, AnAnswerArrivingAfterTheWindowLockedAgainIsDropped)
{
    const struct {
        const char* name;
        DeviceAuthResult answer;
    } cases[] = {
        {"success", {Outcome::Success, {}}},
        {"refused", {Outcome::Failed, {}}},
        {"broken off", {Outcome::Error, "Conversation error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppLock fresh(&preferences, &authenticator);
        switchOn();
        fresh.lockIfNeeded();
        authenticator.script({c.answer});
        authenticator.setHolding(true);
        fresh.unlock(QStringLiteral("hunter2"));
        fresh.lockIfNeeded();
        EXPECT_FALSE(fresh.isBusy()) << "the screen takes a new password at once";
        authenticator.release();
        // The lock stopped being busy when it locked again, so isBusy() cannot tell when the late
        // answer has come. Equal counts of requests and answers can, and the state may be judged
        // only after that.
        ASSERT_TRUE(TestSupport::spinUntil(
            [&] { return authenticator.answeredCount() == authenticator.requestCount(); }));
        EXPECT_FALSE(fresh.isUnlocked());
        // The refused and broken-off rows would leave a text here if their answers were taken, and
        // the success row would have opened the window above.
        EXPECT_TRUE(fresh.lastError().isEmpty());

        // A new password opens it.
        authenticator.script({{Outcome::Success, {}}});
        // Holding ends here so that the next answer comes without release(). The next row switches
        // it on again before its own unlock().
        authenticator.setHolding(false);
        fresh.unlock(QStringLiteral("hunter2"));
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !fresh.isBusy(); }));
        EXPECT_TRUE(fresh.isUnlocked());
    }
}

// What the system says during a check shows while it runs and after it failed; a success, a new
// check and a window that locked again take it away. It never reaches the log.
TEST_F(AppLockTest, TheSystemsLatestMessageShowsWhileCheckingAndAfterAFailure)
{
    using Kind = DeviceAuthMessage::Kind;
    const QString finger = QStringLiteral("Place your finger on the reader");
    const QString refused = QStringLiteral("The account is locked due to 3 failed logins.");
    switchOn();
    lock.lockIfNeeded();
    // The log is searched from this line count to the end of the test, so messages from the loop
    // and from the check given up after it are both covered.
    const qsizetype from = logs.lines().size();

    const struct {
        const char* name;
        QList<DeviceAuthMessage> messages;
        DeviceAuthResult answer;
        QString whileChecking;
        bool errorWhileChecking;
        QString after;
    } cases[] = {
        {"refused with a reason", {{Kind::Info, finger}, {Kind::Error, refused}}, {Outcome::Failed, {}}, refused, true,
         refused},
        {"nothing said: the last text goes", {}, {Outcome::Failed, {}}, QString(), false, QString()},
        {"a notice, then broken off", {{Kind::Info, finger}}, {Outcome::Error, "Conversation error"}, finger, false, finger},
        {"a notice, then yes", {{Kind::Info, finger}}, {Outcome::Success, {}}, finger, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row ends with an open window and the others with a closed one. Locking here
        // gives each row the same start.
        lock.lockIfNeeded();
        authenticator.scriptMessages(c.messages);
        authenticator.script({c.answer});
        authenticator.setHolding(true);
        lock.unlock(QStringLiteral("hunter2"));
        // This is read before the event loop turns, so none of the new messages has arrived and a
        // text seen here would come from the previous check. The second row follows one that ended
        // with a refusal text and so tests this in earnest.
        EXPECT_EQ(lock.systemMessage(), QString()) << "a new check starts without the last one's words";
        // In the row without messages the expected text is empty, so this wait is over at once.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return lock.systemMessage() == c.whileChecking; }));
        EXPECT_EQ(lock.systemMessageIsError(), c.errorWhileChecking);
        EXPECT_TRUE(lock.isBusy());
        authenticator.release();
        settle();
        // A failure keeps the latest message because it may explain the refusal. After a success
        // there is nothing left to explain, and it is gone.
        EXPECT_EQ(lock.systemMessage(), c.after);
    }

    // Words of a check given up by locking again are dropped, even those that come later.
    lock.lockIfNeeded();
    authenticator.scriptMessages({{Kind::Info, finger}});
    authenticator.script({{Outcome::Failed, {}}});
    lock.unlock(QStringLiteral("hunter2"));
    // The window locks before the event loop has delivered the scripted message, so the message
    // arrives for a check that no longer counts. The fake is still holding from the loop above.
    lock.lockIfNeeded();
    authenticator.release();
    ASSERT_TRUE(TestSupport::spinUntil([&] { return authenticator.answeredCount() == authenticator.requestCount(); }));
    EXPECT_EQ(lock.systemMessage(), QString());

    for (const QString& line : logs.lines().mid(from))
        EXPECT_FALSE(line.contains(finger) || line.contains(refused) || line.contains("hunter2")) << line.toStdString();
}

// The window locks again while the system still checks a password. The screen is not left busy
// until that check ends: a new password is taken at once, and waits (busy) for the system to
// finish the one given up, since the system checks one at a time.
TEST_F(AppLockTest, LockedAgainDuringACheckANewPasswordIsTakenAtOnce)
{
    const struct {
        const char* name;
        bool lockedAgainWhileWaiting;
        int requests;
        bool unlocked;
    } cases[] = {
        {"the new password is checked once the old check ends", false, 2, true},
        {"locked again while it waits: it is never asked", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own authenticator, so its request and answer counts start at 0 and can
        // be compared with fixed numbers.
        FakeDeviceAuthenticator system;
        AppLock fresh(&preferences, &system);
        switchOn();
        fresh.lockIfNeeded();
        // The check that is given up gets a success, the one answer that would open the window if
        // it were still taken. The second row ends locked and shows that it is not.
        system.script({{Outcome::Success, {}}});
        system.setHolding(true);
        fresh.unlock(QStringLiteral("slow"));
        ASSERT_TRUE(fresh.isBusy());

        fresh.lockIfNeeded();
        EXPECT_FALSE(fresh.isBusy()) << "the screen takes a new password at once";
        fresh.unlock(QStringLiteral("new"));
        EXPECT_TRUE(fresh.isBusy());
        EXPECT_EQ(system.requestCount(), 1) << "the system still checks the first";
        if (c.lockedAgainWhileWaiting) {
            fresh.lockIfNeeded();
            EXPECT_FALSE(fresh.isBusy());
        }

        // Holding ends before the release, so that the request for the waiting password, sent once
        // the first answer is in, is not held back in its turn.
        system.setHolding(false);
        system.release();
        // The first row waits for two answers, "slow" and then "new". The second expects just the
        // one for "slow", because the waiting password was given up when the window locked again.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return system.answeredCount() == c.requests; }));
        EXPECT_FALSE(fresh.isBusy());
        EXPECT_EQ(system.requestCount(), c.requests);
        EXPECT_EQ(system.passwords().last(), c.requests == 2 ? QStringLiteral("new") : QStringLiteral("slow"));
        EXPECT_EQ(fresh.isUnlocked(), c.unlocked) << "the first answer opens nothing";
    }
}

// Every message the system gives during one check is kept, oldest first, up to the last few; a
// new check starts without them.
TEST_F(AppLockTest, EveryMessageOfTheCheckIsKeptInOrder)
{
    using Kind = DeviceAuthMessage::Kind;
    const DeviceAuthMessage locked{Kind::Error, QStringLiteral("The account is locked due to 3 failed logins.")};
    const DeviceAuthMessage wait{Kind::Error, QStringLiteral("(The account will be unlocked in 10 minutes)")};
    const DeviceAuthMessage finger{Kind::Info, QStringLiteral("Place your finger on the reader")};
    // Kind and text are joined into one string, as in "error:..." or "info:...", so a single
    // comparison covers both along with the order, and a failure prints readable lines.
    const auto texts = [](const QList<DeviceAuthMessage>& messages) {
        QStringList out;
        for (const DeviceAuthMessage& message : messages)
            out.append((message.kind == Kind::Error ? "error:" : "info:") + message.text);
        return out;
    };
    // In the last row six messages are said and four are kept: the finger notice and "one", the
    // two oldest, make way for the later ones.
    const struct {
        const char* name;
        QList<DeviceAuthMessage> said;
        QList<DeviceAuthMessage> shown;
    } cases[] = {
        {"two reasons", {locked, wait}, {locked, wait}},
        {"a notice, then two reasons", {finger, locked, wait}, {finger, locked, wait}},
        {"only the last few",
         {finger, {Kind::Info, "one"}, {Kind::Info, "two"}, {Kind::Info, "three"}, locked, wait},
         {{Kind::Info, "two"}, {Kind::Info, "three"}, locked, wait}},
    };
    switchOn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lock.lockIfNeeded();
        authenticator.scriptMessages(c.said);
        authenticator.script({{Outcome::Failed, {}}});
        authenticator.setHolding(true);
        lock.unlock(QStringLiteral("hunter2"));
        // systemMessage() gives the latest message, and each row ends with this one. Once it
        // shows, the earlier ones have arrived too, so a new row must end with it as well.
        ASSERT_TRUE(TestSupport::spinUntil([&] { return lock.systemMessage() == wait.text; }));
        EXPECT_EQ(texts(lock.systemMessages()), texts(c.shown));
        // The rows carry the same list as maps with the keys "text" and "isError". The first row
        // is the oldest message that was kept, and the size is asserted beforehand because first()
        // needs a list that is not empty.
        const QVariantList rows = lock.systemMessageRows();
        ASSERT_EQ(rows.size(), c.shown.size());
        EXPECT_EQ(rows.first().toMap().value("text").toString(), c.shown.first().text);
        EXPECT_EQ(rows.first().toMap().value("isError").toBool(), c.shown.first().kind == Kind::Error);
        authenticator.release();
        settle();
        EXPECT_EQ(texts(lock.systemMessages()), texts(c.shown)) << "they stay after the refusal";
    }
    // With no messages scripted, anything found after the next unlock() would have to be left over
    // from the last row.
    authenticator.scriptMessages({});
    authenticator.setHolding(false);
    lock.unlock(QStringLiteral("again"));
    EXPECT_TRUE(lock.systemMessages().isEmpty()) << "a new check starts without them";
    settle();
}
}
