/*
 * Writes files through AtomicFile, then inspects them with plain Qt file calls, so contents and
 * permission bits are judged apart from the class that produced them. Everything happens below the
 * test process's own root folder. The cases share that root, so each takes a folder or file name
 * of its own.
 */
#include "platform/AtomicFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AtomicFile, WritesPrivateFileInPrivateFolderAndReplacesWhole)
{
    const QString dir = QDir(TestSupport::processRoot()).filePath(QStringLiteral("atomic/nested"));
    const QString path = QDir(dir).filePath(QStringLiteral("f.json"));
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    // The file now exists, so this call exercises replacement: the read below must give "second"
    // alone, with nothing of "first" left.
    ASSERT_TRUE(AtomicFile::write(path, "second"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_EQ(TestSupport::modeBits(path), 0600);
    EXPECT_EQ(TestSupport::modeBits(dir), 0700);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1); // no temporary left behind
}

TEST(AtomicFile, ExistingFoldersKeepTheirPermissions)
{
    const QString shared = QDir(TestSupport::processRoot()).filePath(QStringLiteral("users-documents"));
    QDir().mkpath(shared);
    // Set explicitly because the mode mkpath gives depends on the process umask; these flags add
    // up to 0755.
    QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Two levels, App and App/Chats, do not exist yet, and both must come out as 0700 while their
    // parent stays 0755.
    ASSERT_TRUE(AtomicFile::write(QDir(shared).filePath(QStringLiteral("App/Chats/a.json")), "x"));
    EXPECT_EQ(TestSupport::modeBits(shared), 0755);
    EXPECT_EQ(TestSupport::modeBits(QDir(shared).filePath(QStringLiteral("App"))), 0700);
    EXPECT_EQ(TestSupport::modeBits(QDir(shared).filePath(QStringLiteral("App/Chats"))), 0700);
}

TEST(AtomicFile, WriteThatCannotLandFailsWithAReason)
{
    // The folder the file would go in is a plain file: nothing can be created there.
    const QString blocker = QDir(TestSupport::processRoot()).filePath(QStringLiteral("atomic-blocker"));
    ASSERT_TRUE(AtomicFile::write(blocker, "kept"));
    QString error;
    EXPECT_FALSE(AtomicFile::write(blocker + QStringLiteral("/f.json"), "lost", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST(AtomicFile, MoveAsideKeepsTheBytes)
{
    const QString path = QDir(TestSupport::processRoot()).filePath(QStringLiteral("aside/f.json"));
    ASSERT_TRUE(AtomicFile::write(path, "damaged"));
    // The result is the path the file now has; an empty string means that nothing was moved.
    const QString kept = AtomicFile::moveAside(path);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "damaged");
    EXPECT_TRUE(AtomicFile::moveAside(path).isEmpty()); // nothing left to move
}
