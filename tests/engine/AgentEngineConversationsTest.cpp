/*
 * Exercises how the engine loads, saves, edits, branches and clears conversations, and how
 * attachments become prompt text. A conversation test builds the engine with makeEngine(), loads a
 * hand-made SavedConversation, acts on the engine, and then compares two views: the live
 * transcript and history, and the record that stored() gives back for the conversation's id. The
 * order matters, because editing calls address messages by id and those ids are read from
 * engine->transcript() after the load. The small builders at the top fill in just the fields a
 * case needs. The last test needs no engine and calls AttachmentContent directly.
 */
#include "EngineFixture.h"

#include "chat/ChatRole.h"
#include "engine/AttachmentContent.h"
#include "engine/TokenAccounting.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>

namespace {
// The same constant is planted in the conversations and searched for afterwards, so a redaction
// check looks for exactly the text that went in. It must keep a form that the redaction
// recognises, or the absence checks fail.
const QString kKey = QStringLiteral("sk-proj-ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");

ChatMessage message(ChatRole role, const QString& text)
{
    ChatMessage m;
    m.role = role;
    m.text = text;
    return m;
}

// The content is optional because an assistant message that just calls tools has none.
// std::nullopt is not the same as an empty string here: the resync test tells them apart with
// has_value().
LLMMessage llm(const QString& role, const std::optional<QString>& content)
{
    LLMMessage m;
    m.role = role;
    m.content = content;
    return m;
}

Attachment attachment(const QString& name, const QString& mime, const QByteArray& data)
{
    Attachment a;
    a.filename = name;
    a.mimeType = mime;
    a.data = data;
    return a;
}

// Every file below `folder`, read whole.
QByteArray allBytesBelow(const QString& folder)
{
    QByteArray all;
    // Hidden files and subfolders are walked too, so a copy left beside the conversation file
    // under another name is searched as well.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that does not open is skipped without a word. A caller that checks for the
        // absence of something should therefore first assert that the result is not empty, since a
        // search through no bytes finds nothing.
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

class AgentEngineConversationsTest : public EngineFixture {
protected:
    // A conversation of user/assistant pairs loaded into the engine.
    SavedConversation loadPairs(int pairs, std::optional<QString> providerID = std::nullopt)
    {
        SavedConversation record;
        record.title = QStringLiteral("Pairs");
        // Two pairs give question 0, answer 0, question 1, answer 1. User messages sit at even
        // indexes and replies at odd ones, and the tests below pick their ids by those positions.
        for (int i = 0; i < pairs; ++i) {
            record.transcript.append(message(ChatRole::User, QStringLiteral("question %1").arg(i)));
            record.transcript.append(message(ChatRole::Assistant, QStringLiteral("answer %1").arg(i)));
        }
        record.providerID = providerID;
        // Loading stores nothing. The feedback and new-chat tests depend on that when they expect
        // stored() to come back empty for this record's id.
        engine->load(record);
        return record;
    }
};
}

// The key is planted in six places: both messages, the tool event's summary, the user text in the
// history, the arguments of a tool call and a tool result. The files must lose it everywhere while
// the engine's own copies keep it.
TEST_F(AgentEngineConversationsTest, SavedCopyIsRedactedWhileTheScreenKeepsTheKey)
{
    makeEngine();
    SavedConversation record;
    // With no title in the record, the save has to derive one from the first user message, and
    // that text contains the key.
    record.title = QString();
    ChatMessage user = message(ChatRole::User, QStringLiteral("my key is ") + kKey);
    ChatMessage reply = message(ChatRole::Assistant, QStringLiteral("echo ") + kKey);
    ToolEvent event;
    event.name = QStringLiteral("fetch_url");
    event.summary = QStringLiteral("Fetch: https://x.test/?k=") + kKey;
    reply.toolEvents = {event};
    record.transcript = {user, reply};
    LLMMessage call = llm(QStringLiteral("assistant"), std::nullopt);
    call.toolCalls = QList<LLMToolCall>{LLMToolCall{QStringLiteral("c1"), QStringLiteral("fetch_url"),
                                                    QStringLiteral(R"({"url":"https://x.test/?k=)") + kKey + "\"}",
                                                    std::nullopt}};
    record.history = {llm("system", "sys"), llm("user", QStringLiteral("my key is ") + kKey), call,
                      llm("tool", QStringLiteral(R"({"text":")") + kKey + "\"}")};
    engine->load(record);
    engine->saveCurrentConversation();
    // The flush comes before the folder is read because the next checks look at bytes on disk, not
    // at what the store holds in memory.
    conversations->flush();

    ASSERT_FALSE(allBytesBelow(chatsFolder()).isEmpty());
    EXPECT_FALSE(allBytesBelow(chatsFolder()).contains(kKey.toUtf8()));
    EXPECT_TRUE(engine->transcript().at(0).text.contains(kKey)); // the screen is untouched
    // Index 2 is the tool call: the system text is 0, the user text 1 and the tool result 3.
    EXPECT_TRUE(engine->history().at(2).toolCalls->at(0).argumentsJSON.contains(kKey));
    const auto saved = stored(record.id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->title, "my key"); // cut before the key, weak trailing word dropped
    EXPECT_FALSE(engine->conversationTitle().isEmpty());
    ASSERT_TRUE(saved->history.at(2).toolCalls.has_value());
    const QString arguments = saved->history.at(2).toolCalls->at(0).argumentsJSON;
    EXPECT_FALSE(arguments.contains(kKey));
    // Redacted inside the string values: the arguments still read as JSON.
    QJsonParseError error{};
    EXPECT_TRUE(QJsonDocument::fromJson(arguments.toUtf8(), &error).isObject()) << qPrintable(arguments);
}

// Three kinds of arguments go through one save: JSON with a secret in one value, JSON without any,
// and text that is not JSON. The last must still lose its key although there is no structure to
// walk through.
TEST_F(AgentEngineConversationsTest, RedactedToolArgumentsStayJson)
{
    makeEngine();
    SavedConversation record;
    record.transcript = {message(ChatRole::User, QStringLiteral("post it"))};
    LLMMessage call = llm(QStringLiteral("assistant"), std::nullopt);
    const QString webhook = QStringLiteral(R"({"url":"https://hooks.slack.com/services/T000/B000/XXXX","n":1})");
    const QString plain = QStringLiteral(R"({"expression":"1+1"})");
    call.toolCalls = QList<LLMToolCall>{LLMToolCall{"a", "fetch_url", webhook, std::nullopt},
                                        LLMToolCall{"b", "calculate", plain, std::nullopt},
                                        LLMToolCall{"c", "fetch_url", QStringLiteral("not json ") + kKey, std::nullopt}};
    record.history = {llm("system", "sys"), call};
    engine->load(record);
    engine->saveCurrentConversation();
    const auto saved = stored(record.id);
    ASSERT_TRUE(saved.has_value());
    const QList<LLMToolCall> calls = *saved->history.at(1).toolCalls;
    const QJsonObject first = QJsonDocument::fromJson(calls[0].argumentsJSON.toUtf8()).object();
    EXPECT_FALSE(first.value("url").toString().contains("hooks.slack.com/services"));
    // This line proves that the arguments still parse. If they did not, object() would be empty,
    // the check above would pass on an empty string, and toInt() would give 0 here instead of 1.
    EXPECT_EQ(first.value("n").toInt(), 1);
    EXPECT_EQ(calls[1].argumentsJSON, plain); // nothing to redact: the exact text is kept
    EXPECT_FALSE(calls[2].argumentsJSON.contains(kKey));
}

TEST_F(AgentEngineConversationsTest, SaveTitlesFromTheFirstUserMessageAndKeepsPinAndArchive)
{
    makeEngine();
    SavedConversation record;
    record.transcript = {message(ChatRole::User, QStringLiteral("  How do I bake sourdough bread at home?  ")),
                         message(ChatRole::Assistant, QStringLiteral("Like this."))};
    engine->load(record);
    // The copy shares the record's id, so this save and the engine's later one write the same
    // conversation. The flags reach the store without the engine being told, which means its save
    // must take them over from the stored copy and not overwrite them with its own state.
    SavedConversation pinned = record;
    pinned.isPinned = true;
    // A whole second in UTC, so the time read back can be compared for equality.
    pinned.pinnedAt = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    pinned.isArchived = true;
    conversations->save(pinned);

    engine->saveCurrentConversation();
    EXPECT_EQ(engine->conversationTitle(), "How do I bake sourdough bread at home?");
    const auto saved = stored(record.id);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->title, "How do I bake sourdough bread at home?");
    EXPECT_TRUE(saved->isPinned);
    EXPECT_EQ(saved->pinnedAt, pinned.pinnedAt);
    EXPECT_TRUE(saved->isArchived);
    EXPECT_EQ(saved->providerID, engine->activeProviderID()); // no decision: the manual choice
    EXPECT_EQ(saved->modelID, engine->selectedModel());
}

TEST_F(AgentEngineConversationsTest, FeedbackOnlyRatesRepliesAndSavesAtOnce)
{
    makeEngine();
    const SavedConversation record = loadPairs(1);
    const QUuid userID = engine->transcript().at(0).id;
    const QUuid replyID = engine->transcript().at(1).id;

    engine->setFeedback(ResponseFeedback::Good, userID);
    // A random id belongs to no message. It must be ignored just as the user's own message is.
    engine->setFeedback(ResponseFeedback::Good, QUuid::createUuid());
    EXPECT_FALSE(stored(record.id).has_value()); // nothing changed, nothing saved

    engine->setFeedback(ResponseFeedback::Bad, replyID);
    EXPECT_EQ(engine->transcript().at(1).feedback, ResponseFeedback::Bad);
    // saveCurrentConversation() is not called anywhere in this test, so a stored record can come
    // only from setFeedback() itself.
    ASSERT_TRUE(stored(record.id).has_value());
    EXPECT_EQ(stored(record.id)->transcript.at(1).feedback, ResponseFeedback::Bad);
    // std::nullopt withdraws a rating. The stored reply must then have no feedback at all, not
    // some neutral value.
    engine->setFeedback(std::nullopt, replyID);
    EXPECT_FALSE(stored(record.id)->transcript.at(1).feedback.has_value());
}

TEST_F(AgentEngineConversationsTest, DeleteCutsTheTranscriptAndAnEmptiedConversationLeavesNoFile)
{
    makeEngine();
    const SavedConversation record = loadPairs(2);
    engine->saveCurrentConversation();
    ASSERT_TRUE(stored(record.id).has_value());

    engine->deleteMessage(engine->transcript().at(1).id); // the first reply and all after it
    EXPECT_EQ(engine->transcript().size(), 1);
    EXPECT_EQ(stored(record.id)->transcript.size(), 1);
    // loadPairs() sets no history, so these two entries were rebuilt from the shortened
    // transcript, with the system message put in front.
    ASSERT_EQ(engine->history().size(), 2); // system + the one user message
    EXPECT_EQ(engine->history().at(0).role, "system");
    EXPECT_EQ(engine->history().at(1).content, "question 0");

    engine->deleteMessage(engine->transcript().at(0).id);
    EXPECT_TRUE(engine->transcript().isEmpty());
    EXPECT_FALSE(stored(record.id).has_value());
    EXPECT_FALSE(QFile::exists(QDir(chatsFolder()).filePath(ConversationStore::fileName(record.id))));
    // The identity changes along with the deletion, so a later save does not write under the id
    // that was just removed.
    EXPECT_NE(engine->conversationID(), record.id);
    EXPECT_EQ(engine->state(), AgentState::Idle);
}

TEST_F(AgentEngineConversationsTest, ResyncRebuildsUserAndAssistantTextAndDropsToolTraffic)
{
    makeEngine();
    SavedConversation record;
    ChatMessage imageOnly = message(ChatRole::User, QString());
    // The length is given explicitly for raw bytes: 4 covers 0x89 and the letters P, N, G, without
    // the terminating zero.
    imageOnly.attachments = {attachment("photo.png", "image/png", QByteArray("\x89PNG", 4))};
    ChatMessage withText = message(ChatRole::User, QStringLiteral("see file"));
    // 40000 characters are more than the rebuild keeps. The expected text below holds the first
    // 32000 of them.
    withText.attachments = {attachment("long.txt", "text/plain", QByteArray(40000, 'a')),
                            attachment("blob.bin", "application/octet-stream", QByteArray("\xff\xfe\xfd", 3))};
    ChatMessage toolReply = message(ChatRole::Assistant, QString());
    ToolEvent event;
    event.name = QStringLiteral("calculate");
    // The event exists in the transcript alone. The rebuilt history must not turn it into a tool
    // call or a tool message.
    toolReply.toolEvents = {event};
    record.transcript = {imageOnly, toolReply, withText, message(ChatRole::Assistant, QStringLiteral("done")),
                         message(ChatRole::User, QStringLiteral("last"))};
    record.history = {llm("tool", "{}")}; // replaced by the rebuild
    engine->load(record);
    engine->deleteMessage(engine->transcript().at(4).id); // cut the last message, then resync

    const QList<LLMMessage>& h = engine->history();
    // Five messages were loaded and the last one was cut, which leaves four. The system message in
    // front brings the history back to five.
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(h[0].role, "system");
    // The user sent a picture and no words, so a placeholder takes the place of the text while the
    // picture travels in the images list.
    EXPECT_EQ(h[1].content, "(attachment)");
    ASSERT_TRUE(h[1].images.has_value());
    EXPECT_EQ(h[1].images->at(0).mimeType, "image/png");
    EXPECT_EQ(h[1].images->at(0).base64, QString::fromLatin1(QByteArray("\x89PNG", 4).toBase64()));
    EXPECT_EQ(h[2].role, "assistant");
    EXPECT_FALSE(h[2].content.has_value()); // an empty reply has no content and no tool calls
    EXPECT_FALSE(h[2].toolCalls.has_value());
    // The comparison is exact, so it also shows that blob.bin leaves no trace here: neither a
    // block nor a notice follows the text file.
    EXPECT_EQ(*h[3].content, QStringLiteral("see file\n\n--- Attached file: long.txt ---\n") + QString(32000, 'a')
                                 + QStringLiteral("\n---"));
    EXPECT_FALSE(h[3].images.has_value());
    EXPECT_EQ(h[4].content, "done");
}

TEST_F(AgentEngineConversationsTest, LoadTurnsRoutingOffOnlyForAnAvailableProvider)
{
    makeEngine();
    // Routing has to be on beforehand, otherwise neither load could show whether it was switched
    // off or left alone.
    engine->setSmartRoutingEnabled(true);
    SavedConversation elsewhere;
    elsewhere.title = QStringLiteral("Somewhere");
    elsewhere.providerID = QStringLiteral("mistral");
    elsewhere.modelID = QStringLiteral("m");
    // The fixture's engine does not offer this provider, so the recorded choice is passed over:
    // routing stays on and the active provider stays as it was. The title counts as settled
    // because the record brings one.
    engine->load(elsewhere);
    EXPECT_TRUE(engine->smartRoutingEnabled());
    EXPECT_EQ(engine->activeProviderID(), "anthropic");
    EXPECT_TRUE(engine->titleSummarized());

    SavedConversation here;
    here.providerID = QStringLiteral("openai");
    here.modelID = QStringLiteral("openai-model");
    engine->load(here);
    EXPECT_FALSE(engine->smartRoutingEnabled());
    EXPECT_EQ(engine->activeProviderID(), "openai");
    EXPECT_EQ(engine->activeModelID(), "openai-model");
    EXPECT_FALSE(engine->titleSummarized()); // an empty title may still be written by the model
    EXPECT_EQ(engine->conversationID(), here.id);
}

TEST_F(AgentEngineConversationsTest, RegenerateAndBranchIgnoreWhatTheyCannotAct)
{
    makeEngine();
    SavedConversation record;
    record.transcript = {message(ChatRole::Assistant, QStringLiteral("greeting")),
                         message(ChatRole::User, QStringLiteral("hi"))};
    engine->load(record);
    // Taken before the three calls so that a run started by one of them shows up as a changed
    // number, even if the engine were idle again by the time of the check.
    const int generation = engine->runGeneration();
    engine->regenerate(engine->transcript().at(0).id); // no user message before it
    engine->regenerate(engine->transcript().at(1).id); // not a reply
    engine->branch(QUuid::createUuid());
    EXPECT_EQ(engine->runGeneration(), generation);
    EXPECT_EQ(engine->transcript().size(), 2);
    EXPECT_EQ(engine->state(), AgentState::Idle);
    // A successful branch saves the source before the copy, so an empty store shows that the
    // unknown id stopped it before its first step.
    EXPECT_TRUE(conversations->savedConversations().isEmpty());
}

TEST_F(AgentEngineConversationsTest, BranchSavesTheSourceThenTheCopyAsANewConversation)
{
    makeEngine();
    const SavedConversation source = loadPairs(2);
    // The chosen message belongs to the branch. Index 1 therefore gives a copy of two messages,
    // question 0 and answer 0.
    const QUuid cut = engine->transcript().at(1).id;
    engine->branch(cut);

    // The source had not been saved before, so both records come from the single branch() call.
    ASSERT_EQ(conversations->savedConversations().size(), 2);
    ASSERT_TRUE(stored(source.id).has_value());
    EXPECT_EQ(stored(source.id)->transcript.size(), 4);
    EXPECT_NE(engine->conversationID(), source.id);
    const auto branch = stored(engine->conversationID());
    ASSERT_TRUE(branch.has_value());
    EXPECT_EQ(branch->transcript.size(), 2);
    EXPECT_EQ(branch->transcript.at(1).id, cut); // messages keep their ids
    // The branch does not inherit the title "Pairs". It gets one from its first user message, and
    // it is marked as not yet summarized, so a better title may still follow.
    EXPECT_EQ(engine->conversationTitle(), "question 0");
    EXPECT_FALSE(engine->titleSummarized());
}

TEST_F(AgentEngineConversationsTest, NewChatStartsEmptyWithANewIdentityWithoutSaving)
{
    makeEngine();
    const SavedConversation record = loadPairs(1);
    engine->newChat();
    EXPECT_TRUE(engine->transcript().isEmpty());
    // Even the system message is absent, unlike after a deletion, where the rebuilt history starts
    // with it.
    EXPECT_TRUE(engine->history().isEmpty());
    EXPECT_NE(engine->conversationID(), record.id);
    EXPECT_EQ(engine->conversationTitle(), "");
    EXPECT_EQ(engine->sessionCostUSD(), 0);
    EXPECT_FALSE(stored(record.id).has_value());
}

TEST_F(AgentEngineConversationsTest, ResetTokenStatsRemovesOnlyThePricedCounters)
{
    makeEngine();
    TokenAccounting::recordTokenUsage("kimi-code", 10, 20);
    TokenAccounting::recordTokenUsage("anthropic", 1, 2);
    // This id is outside the set that the reset covers, so its counters have to survive.
    TokenAccounting::recordTokenUsage("unpriced", 5, 5);
    engine->resetTokenStats();
    // The keys must be gone, not set to zero: a zero left behind would still make contains() true.
    EXPECT_FALSE(prefs.contains(TokenAccounting::promptKey("kimi-code")));
    EXPECT_FALSE(prefs.contains(TokenAccounting::completionKey("anthropic")));
    EXPECT_EQ(prefs.intValue(TokenAccounting::promptKey("unpriced")), 5);
}

TEST(AttachmentContent, FileBlocksAndNoticesKeepFileNamesLiteral)
{
    const auto named = [](const QString& name, const QByteArray& data) {
        Attachment a;
        a.filename = name;
        a.mimeType = QStringLiteral("application/octet-stream");
        a.data = data;
        return a;
    };
    // The name holds %2, which QString::arg() would take for a place marker. If the name were
    // inserted first and the size by a later arg() call, the size would land inside the name.
    EXPECT_EQ(AttachmentContent::binaryNotice(named("100%2 sure.bin", QByteArray("\xff\xfe", 2))),
              QStringLiteral("\n\n[Binary attachment 100%2 sure.bin (2 bytes) \u2014 not inlined]"));
    // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it, so the data is not valid text
    // and yields no block.
    EXPECT_FALSE(AttachmentContent::fileBlock(named("x.bin", QByteArray("\xc3", 1))).has_value());
    // The attachment is declared as application/octet-stream and still becomes a text block, so
    // the bytes decide here and not the declared type.
    EXPECT_EQ(*AttachmentContent::fileBlock(named("a.txt", "hi")), "\n\n--- Attached file: a.txt ---\nhi\n---");
}
