// The app lock against real PAM, without root: each case writes the "quorspan" service file into
// a folder of its own and points PAM there, so only the named module decides.
#include "LogLines.h"
#include "TestSupport.h"

#include "engine/AppLock.h"
#include "platform/PamDeviceAuthenticator.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
const QString category = QStringLiteral(QUORSPAN_APP_ID ".AppLock");
const QString password = QStringLiteral("correct horse battery");

// A "quorspan" service file holding `lines` in a folder of its own.
void writeService(const QTemporaryDir& folder, const QByteArray& lines)
{
    ASSERT_TRUE(folder.isValid());
    QFile service(QDir(folder.path()).filePath(PamDeviceAuthenticator::defaultService));
    ASSERT_TRUE(service.open(QIODevice::WriteOnly));
    service.write(lines);
}

TEST(AppLockPam, EachModuleAnswerReachesTheLock)
{
    const struct {
        const char* name;
        const char* authLine;
        bool unlocked;
        QString lastError; // empty: PAM's own text, which must not be empty
        qsizetype errorLines;
    } cases[] = {
        {"permit", "auth required pam_permit.so", true, QString(), 0},
        {"deny", "auth required pam_deny.so", false, AppLock::failedText, 0},
        {"no credentials", "auth required pam_debug.so auth=authinfo_unavail", false, QString(), 1},
        {"no such module", "auth required pam_quorspan_missing_module.so", false, QString(), 1},
    };

    LogLines logs;
    PreferenceStore preferences;
    preferences.setValue(AppLock::defaultsKey, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        writeService(folder, QByteArray(c.authLine) + '\n');

        PamDeviceAuthenticator authenticator(PamDeviceAuthenticator::defaultService, folder.path());
        AppLock lock(&preferences, &authenticator);
        lock.lockIfNeeded();
        const QStringList before = logs.lines();
        lock.unlock(password);
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !lock.isBusy(); }, 20000));

        EXPECT_EQ(lock.isUnlocked(), c.unlocked);
        if (c.lastError.isEmpty() && !c.unlocked) {
            EXPECT_FALSE(lock.lastError().isEmpty());
            EXPECT_NE(lock.lastError(), AppLock::failedText);
        } else {
            EXPECT_EQ(lock.lastError(), c.lastError);
        }
        const QStringList lines = logs.lines().mid(before.size());
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const QString& line) { return line.startsWith(category + ' '); }),
                  c.errorLines);
        if (c.errorLines) {
            EXPECT_TRUE(lines.contains(category + " canEvaluate failed: " + lock.lastError()));
        }
    }
    for (const QString& line : logs.lines())
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

// What the modules say while they check (a fingerprint reader's request, why the account is
// refused) reaches the lock screen's model as it comes, and stays once the check failed.
TEST(AppLockPam, TheModulesMessagesReachTheLockScreen)
{
    const QString finger = QStringLiteral("Place your finger on the reader");
    const QString reader = QStringLiteral("Checking the reader");
    const QString closed = QStringLiteral("Closed for maintenance until noon");
    QTemporaryDir folder;
    const QString nologin = QDir(folder.path()).filePath(QStringLiteral("nologin"));
    const QByteArray echo = "auth optional pam_echo.so ";
    const struct {
        const char* name;
        QByteArray lines;
        bool unlocked;
        QStringList shown; // each text the model held, in order
        QString after;     // once answered
        bool afterIsError;
    } cases[] = {
        {"a message, then yes", echo + finger.toUtf8() + "\nauth required pam_permit.so\n", true, {finger}, QString(),
         false},
        {"a message, then no", echo + finger.toUtf8() + "\nauth required pam_deny.so\n", false, {finger}, finger, false},
        {"the latest of two", echo + reader.toUtf8() + '\n' + echo + finger.toUtf8() + "\nauth required pam_deny.so\n",
         false, {reader, finger}, finger, false},
        // pam_nologin tells an ordinary account it is refused as an error, and root as a notice.
        {"a refusal's reason", "auth required pam_nologin.so file=" + nologin.toUtf8() + "\nauth required pam_deny.so\n",
         false, {closed}, closed, getuid() != 0},
    };
    {
        QFile file(nologin);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(closed.toUtf8() + '\n');
    }

    LogLines logs;
    PreferenceStore preferences;
    preferences.setValue(AppLock::defaultsKey, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeService(folder, c.lines);
        PamDeviceAuthenticator authenticator(PamDeviceAuthenticator::defaultService, folder.path());
        AppLock lock(&preferences, &authenticator);
        lock.lockIfNeeded();
        QStringList shown;
        QObject::connect(&lock, &AppLock::systemMessageChanged, &lock, [&] {
            if (!lock.systemMessage().isEmpty())
                shown.append(lock.systemMessage());
        });
        lock.unlock(password);
        ASSERT_TRUE(TestSupport::spinUntil([&] { return !lock.isBusy(); }, 20000));
        EXPECT_EQ(lock.isUnlocked(), c.unlocked);
        EXPECT_EQ(shown.join(" | ").toStdString(), c.shown.join(" | ").toStdString());
        EXPECT_EQ(lock.systemMessage(), c.after);
        EXPECT_EQ(lock.systemMessageIsError(), c.afterIsError);
    }
    for (const QString& line : logs.lines()) {
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
        EXPECT_FALSE(line.contains(finger) || line.contains(closed)) << line.toStdString();
    }
}
}
