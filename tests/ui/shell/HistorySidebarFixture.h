/*
 * Gives sidebar tests a private world and a compact way to compare what the model shows. SetUp
 * installs the clock, preferences, keyring and conversation store, but the model is built only
 * when a test calls makeModel(), so conversations can be saved before the model first sees the
 * store. The tests then compare rows(), one string per row, or read a single role with roleOf().
 * Both need makeModel() to have run, because they use the model without checking for null.
 */
#pragma once

#include "TestSupport.h"
#include "chat/ChatRole.h"
#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "platform/Clock.h"
#include "platform/FakeSyncFolder.h"
#include "platform/Haptics.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "ui/shell/HistorySidebarModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest picks up these overloads when an expectation fails and prints readable text. They are
// inline because several test sources may include this header.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[';
    // The separator follows the last text too: two entries print as ["a", "b", ].
    for (const QString& text : texts)
        *os << '"' << text.toStdString() << "\", ";
    *os << ']';
}

// A conversation store of the test's own in a fresh folder, an engine over it, a clock that moves
// only when told, recording haptics, and a sidebar model over all of them.
class HistorySidebarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::install(&clock);
        PreferenceStore::install(&prefs);
        KeychainStore::install(&keychain);
        store = std::make_unique<ConversationStore>(QDir(root.path()).filePath(QStringLiteral("chats")), &prefs, &sync);
        ConversationStore::install(store.get());
    }
    void TearDown() override
    {
        // From the observer down to what it observes: the tester watches the model, and the model
        // points to the engine and the store. For a test that never called makeModel() the first
        // three resets do nothing.
        tester.reset();
        model.reset();
        engine.reset();
        ConversationStore::install(nullptr);
        store.reset();
        KeychainStore::install(nullptr);
        PreferenceStore::install(nullptr);
        Clock::install(nullptr);
    }

    // The model over the store and a fresh engine, checked by QAbstractItemModelTester throughout.
    HistorySidebarModel& makeModel()
    {
        engine = std::make_unique<AgentEngine>();
        model = std::make_unique<HistorySidebarModel>();
        model->setHaptics(&haptics);
        model->setStore(store.get());
        model->setEngine(engine.get());
        // Attached last, once the model is wired up; from here on an inconsistent row signal ends
        // the run.
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *model;
    }

    // Fractions work: with the clock at its starting noon, 1.5 gives 10:30 the same day and 13
    // gives 23:00 the day before. A negative value lies in the future.
    QDateTime hoursAgo(double hours) const { return clock.now().addSecs(qint64(-hours * 3600)); }

    static SavedConversation make(const QString& title, const QDateTime& date, bool pinned = false,
                                  bool archived = false)
    {
        SavedConversation c;
        c.title = title;
        c.date = date;
        c.isPinned = pinned;
        // A pinned conversation counts as pinned at its own date; an unpinned one has no pin time
        // at all.
        c.pinnedAt = pinned ? std::optional<QDateTime>(date) : std::nullopt;
        c.isArchived = archived;
        return c;
    }
    static ChatMessage message(ChatRole role, const QString& text)
    {
        ChatMessage m;
        m.role = role;
        m.text = text;
        return m;
    }
    // Saves and hands the conversation back, so a test can create it in one expression and keep
    // its id for later lookups.
    SavedConversation saved(SavedConversation c)
    {
        EXPECT_TRUE(store->saveAndWait(c));
        return c;
    }
    static QString idOf(const SavedConversation& c) { return c.id.toString(QUuid::WithoutBraces); }

    // One text per row: "new", "placeholder:<symbol>|<title>|<detail>", "header:<title>",
    // "row:<title>", "none", "toggle:<text>|<count>|<expanded>".
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex at = model->index(i);
            const QString kind = at.data(HistorySidebarModel::KindRole).toString();
            const QString title = at.data(HistorySidebarModel::TitleRole).toString();
            // A kind not named here adds no text, so the list would come out shorter than the row
            // count. The toggle's last part is a bool printed as a number: 1 when expanded, 0 when
            // collapsed.
            if (kind == u"newConversation")
                out << QStringLiteral("new");
            else if (kind == u"placeholder")
                out << QStringLiteral("placeholder:%1|%2|%3")
                           .arg(at.data(HistorySidebarModel::SymbolRole).toString(), title,
                                at.data(HistorySidebarModel::DetailRole).toString());
            else if (kind == u"sectionHeader")
                out << QStringLiteral("header:") + title;
            else if (kind == u"conversation")
                out << QStringLiteral("row:") + title;
            else if (kind == u"noRecentChats")
                out << QStringLiteral("none");
            else if (kind == u"archiveToggle")
                out << QStringLiteral("toggle:%1|%2|%3")
                           .arg(title)
                           .arg(at.data(HistorySidebarModel::CountRole).toInt())
                           .arg(at.data(HistorySidebarModel::ExpandedRole).toBool());
        }
        return out;
    }
    QVariant roleOf(const SavedConversation& c, int role) const
    {
        const int row = model->rowOf(c.id);
        // A conversation without a row gives an invalid QVariant instead of reading some other
        // row.
        return row < 0 ? QVariant() : model->index(row).data(role);
    }

    // Declared before the store, so the folder is deleted after the store is gone. The X's are
    // replaced with random characters, which keeps each test's folder separate.
    QTemporaryDir root{QDir(TestSupport::processRoot()).filePath(QStringLiteral("history-XXXXXX"))};
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC)};
    PreferenceStore prefs;
    MemoryKeychainStore keychain;
    FakeSyncFolder sync;
    RecordingHaptics haptics;
    std::unique_ptr<ConversationStore> store;
    std::unique_ptr<AgentEngine> engine;
    std::unique_ptr<HistorySidebarModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};
