#include "TestSupport.h"
#include "platform/LocalSyncFolder.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Sets or clears the environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};
}

TEST(LocalSyncFolder, SettingComesBeforeTheEnvironment)
{
    struct Case {
        const char* name;
        std::optional<QVariant> setting;
        QString environment; // null: unset
        QString expected;
    };
    const QList<Case> cases = {
        {"neither: no sync folder", std::nullopt, QString(), QString()},
        {"environment only", std::nullopt, QStringLiteral("/env/sync"), QStringLiteral("/env/sync")},
        {"setting wins", QVariant(QStringLiteral("/set/sync")), QStringLiteral("/env/sync"), QStringLiteral("/set/sync")},
        {"empty setting falls through", QVariant(QString()), QStringLiteral("/env/sync"), QStringLiteral("/env/sync")},
        {"a setting that is not text is ignored", QVariant(true), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment env(LocalSyncFolder::EnvironmentVariable, c.environment);
        PreferenceStore preferences;
        if (c.setting)
            preferences.setValue(LocalSyncFolder::PreferenceKey, *c.setting);
        EXPECT_EQ(LocalSyncFolder(&preferences).configuredPath(), c.expected);
    }
}

TEST(LocalSyncFolder, ChangingTheSettingAnnouncesAChange)
{
    PreferenceStore preferences;
    LocalSyncFolder folder(&preferences);
    QSignalSpy changed(&folder, &SyncFolder::changed);
    preferences.setValue(QStringLiteral("unrelated"), 1);
    preferences.setValue(LocalSyncFolder::PreferenceKey, QStringLiteral("/mnt/sync"));
    EXPECT_TRUE(TestSupport::spinUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(folder.configuredPath(), QStringLiteral("/mnt/sync"));
}

TEST(SyncFolder, LocatesOnlyAnExistingAbsoluteFolder)
{
    QTemporaryDir dir(QDir(TestSupport::processRoot()).filePath(QStringLiteral("sync-XXXXXX")));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("plain-file"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    struct Case {
        const char* name;
        QString configured;
        QString expected;
    };
    const QList<Case> cases = {
        {"existing folder", dir.path() + QStringLiteral("/./"), dir.path()},
        {"nothing configured", QString(), QString()},
        {"missing folder (an absent mount)", QDir(dir.path()).filePath(QStringLiteral("gone")), QString()},
        {"a plain file", file, QString()},
        {"relative path", QStringLiteral("."), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TestSupport::run(SyncFolder::locate(c.configured)), c.expected);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("gone"))));
}
