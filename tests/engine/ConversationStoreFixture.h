/*
 * Gives each test its own directory tree, with paths for a local and a sync chats folder, and
 * opens stores on the local one. The file helpers bypass the store, so a test can place records on
 * disk before a load or inspect what a save left there. The list helpers reduce records and
 * summaries to plain values that compare by content. Stores receive pointers to fixture members,
 * so they must not outlive the fixture.
 */
#pragma once

#include "ConversationFixtures.h"
#include "TestSupport.h"
#include "engine/ConversationStore.h"
#include "platform/FakeSyncFolder.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A chats folder, a sync folder and preferences of the test's own, and stores opened on them.
class ConversationStoreFixture : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it during initialisation; its
    // destructor removes the tree.
    QTemporaryDir root{QDir(TestSupport::processRoot()).filePath(QStringLiteral("chats-XXXXXX"))};
    QString local = QDir(root.path()).filePath(QStringLiteral("Documents/Mirelo_Chats"));
    QString syncRoot = QDir(root.path()).filePath(QStringLiteral("Sync"));
    QString cloud = QDir(syncRoot).filePath(QStringLiteral("Documents/Mirelo_Chats"));
    PreferenceStore preferences;
    FakeSyncFolder sync;

    // Opens a store and waits for its first sync-folder lookup, and the load that may follow it.
    std::unique_ptr<ConversationStore> open()
    {
        auto store = std::make_unique<ConversationStore>(local, &preferences, &sync);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; if the wait fails, the store is still returned.
        EXPECT_TRUE(TestSupport::spinUntil([&] { return !store->isLookingUp() && !store->isLoadingInBackground(); }));
        return store;
    }

    static QString fileIn(const QString& folder, const QUuid& id)
    {
        return QDir(folder).filePath(ConversationStore::fileName(id));
    }
    static QStringList jsonFiles(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        // A file that is missing or cannot be opened gives the same empty result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failure here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void putRecord(const QString& folder, const SavedConversation& record)
    {
        put(fileIn(folder, record.id), QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
    }
    static QStringList titles(const QList<SavedConversation>& records)
    {
        QStringList out;
        for (const SavedConversation& r : records)
            out.append(r.title);
        return out;
    }
    static QStringList titles(const QList<ConversationSummaryRef>& summaries)
    {
        QStringList out;
        for (const ConversationSummaryRef& s : summaries)
            out.append(s->title);
        return out;
    }
    // What the list should show of these records, in their order.
    static QList<ConversationSummary> summariesOf(const QList<SavedConversation>& records)
    {
        QList<ConversationSummary> out;
        for (const SavedConversation& r : records)
            out.append(ConversationSummary::of(r));
        return out;
    }
    static QList<ConversationSummary> values(const QList<ConversationSummaryRef>& summaries)
    {
        QList<ConversationSummary> out;
        // Copies the summary out of its ref, so comparisons look at contents; a null ref must not
        // be in the list.
        for (const ConversationSummaryRef& s : summaries)
            out.append(*s);
        return out;
    }
};
