// The app lock against real PAM, without root: each case writes the "quorspan" service file into
// a folder of its own and points PAM there, so only the named module decides.
#include "LogLines.h"
#include "TestSupport.h"

#include "engine/AppLock.h"
#include "platform/PamDeviceAuthenticator.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
const QString category = QStringLiteral(QUORSPAN_APP_ID ".AppLock");
const QString password = QStringLiteral("correct horse battery");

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
        ASSERT_TRUE(folder.isValid());
        QFile service(QDir(folder.path()).filePath(PamDeviceAuthenticator::defaultService));
        ASSERT_TRUE(service.open(QIODevice::WriteOnly));
        service.write(QByteArray(c.authLine) + '\n');
        service.close();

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
}
