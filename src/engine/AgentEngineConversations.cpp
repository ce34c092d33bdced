// Operations on the conversation as a whole: stop, new, load, save, rate, delete, regenerate,
// branch; the model-written title, the end-of-run notification and the token statistics.
#include "engine/AgentEngine.h"

#include "chat/ChatRole.h"
#include "chat/GraphemeText.h"
#include "engine/AttachmentContent.h"
#include "engine/ConversationStore.h"
#include "engine/ConversationTitle.h"
#include "engine/NotificationManager.h"
#include "engine/SecretRedactor.h"
#include "engine/TokenAccounting.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"
#include "routing/RoutingObservationStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>

namespace {
using ConversationTitle::titleLimit;
// The limit applies to the user text and the assistant text separately, so a title request quotes
// at most 280 + 280 = 560 characters of the chat, besides its two labels.
constexpr int titleExcerptCharacters = 280;

// cancel() uses this to decide whether there is still a state to overwrite. A state not listed
// here counts as a run in progress and is turned into Cancelled.
bool isFinished(AgentState state)
{
    return state == AgentState::Idle || state == AgentState::Completed || state == AgentState::Failed
        || state == AgentState::Cancelled;
}

// Walks the value recursively and rebuilds each array and object, so a string at any depth reaches
// the redactor. For {"cmd":["a",1]} the call descends through the object and the array, redacts
// "a" and returns 1 as it is. Object keys, numbers, booleans and null are copied unchanged.
QJsonValue redactedStrings(const QJsonValue& value)
{
    if (value.isString())
        return SecretRedactor::redact(value.toString());
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : value.toArray())
            out.append(redactedStrings(item));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), redactedStrings(it.value()));
        return out;
    }
    return value;
}

// Arguments are JSON: redacting inside their string values keeps them readable JSON (a marker
// that swallowed a closing quote would not be). Text that is not JSON is redacted as text.
QString redactedArguments(const QString& arguments)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(arguments.toUtf8(), &error);
    // Empty arguments also end here, because an empty text is a parse error for QJsonDocument.
    if (error.error != QJsonParseError::NoError)
        return SecretRedactor::redact(arguments);
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonValue cleaned = redactedStrings(root);
    // Wrapped as a document again so that it can be compared by value with the parsed input. When
    // both are equal the caller gets its own string back, spaces included; once any string was
    // redacted, the whole text is written anew in compact form.
    const QJsonDocument out = cleaned.isObject() ? QJsonDocument(cleaned.toObject()) : QJsonDocument(cleaned.toArray());
    // Unchanged arguments keep their exact text.
    return out == document ? arguments : QString::fromUtf8(out.toJson(QJsonDocument::Compact));
}

QString titleSystemPrompt()
{
    return QStringLiteral("Create a short conversation title for a chat history list.\n"
                          "Rules: 3 to 6 words, Title Case when natural, no quotation marks, no trailing punctuation, no emojis.\n"
                          "Reply with the title only.");
}
}

// ---------------------------------------------------------------------------------------------
// Stop, new, load

void AgentEngine::cancel()
{
    // Raises the counter even when no task is pending. regenerate() hands its run the value it had
    // at the start, so after this line that number is no longer the current one.
    ++m_runGeneration;
    if (m_runTask) {
        m_runTask->cancel();
        m_runTask.reset();
    }
    // The title request ends with the run: summarizeConversationTitle() checks its handle after
    // the await and then leaves without touching the title.
    if (m_titleTask) {
        m_titleTask->cancel();
        m_titleTask.reset();
    }
    // A run that already ended keeps its Completed or Failed state; just an unfinished one becomes
    // Cancelled.
    if (!isFinished(m_state))
        setState(AgentState::Cancelled);
}

// Discards the current chat without saving it. A caller that wants to keep it calls
// saveCurrentConversation() first, as branch() does.
void AgentEngine::newChat()
{
    cancel();
    // The new id also separates the chats for a title request that is still in flight, since that
    // request compares the id it was started for with this member.
    m_conversationID = QUuid::createUuid();
    m_transcript.setMessages({});
    m_history.clear();
    setLastError(std::nullopt);
    setLastRoutingDecision(std::nullopt);
    setLiveRerouteNotice(std::nullopt);
    setSessionCostUSD(0);
    setConversationTitle(QString());
    m_titleSummarized = false;
    // Has to follow cancel(), which may just have set Cancelled; a fresh chat starts out Idle.
    setState(AgentState::Idle);
    // Emitted last, so that a listener reading the engine finds the id, transcript, title and
    // state already reset.
    emit conversationChanged();
}

void AgentEngine::load(const SavedConversation& conversation)
{
    cancel();
    m_conversationID = conversation.id;
    m_transcript.setMessages(conversation.transcript);
    m_history = conversation.history;
    setLastError(std::nullopt);
    // makeSavedRecord() prefers this decision to the active provider, so one left over from the
    // previous chat would be saved as the provider and model of the loaded one.
    setLastRoutingDecision(std::nullopt);
    setLiveRerouteNotice(std::nullopt);
    setSessionCostUSD(0);
    setConversationTitle(conversation.title);
    // A stored title counts as final: scheduleTitleSummarization() returns at once for this chat.
    // With an empty title the model may still be asked.
    m_titleSummarized = !conversation.title.isEmpty();
    setState(AgentState::Idle);
    // The saved choice is restored only if its provider is known to the engine; otherwise routing,
    // provider and model stay as they are. Smart routing is switched off first so that the saved
    // provider is the one in use, and the model is set after the provider it belongs to.
    if (conversation.providerID && provider(*conversation.providerID)) {
        setSmartRoutingEnabled(false);
        setActiveProviderID(*conversation.providerID);
        if (conversation.modelID)
            setActiveModelID(*conversation.modelID);
    }
    emit conversationChanged();
}

// ---------------------------------------------------------------------------------------------
// Saving

SavedConversation AgentEngine::makeSavedRecord()
{
    const auto redacted = [](const QString& text) { return SecretRedactor::redact(text); };

    // Everything below edits copies held by the record. The live transcript and history keep their
    // full text, so redaction affects what is stored and not what the running chat shows or sends.
    SavedConversation record;
    record.id = m_conversationID;
    // The fallback title goes into the record alone; m_conversationTitle stays empty, so a later
    // save can still derive a real title.
    QString title = ConversationTitle::make(m_conversationTitle, titleLimit);
    if (title.isEmpty())
        title = QStringLiteral("New Conversation");
    record.title = redacted(title);
    record.date = Clock::shared()->now();

    record.transcript = transcript();
    for (ChatMessage& message : record.transcript) {
        message.text = redacted(message.text);
        for (ToolEvent& event : message.toolEvents)
            event.summary = redacted(event.summary);
    }
    record.history = m_history;
    // A message without content, such as one holding just tool calls, keeps it absent instead of
    // gaining an empty string.
    for (LLMMessage& message : record.history) {
        if (message.content)
            message.content = redacted(*message.content);
        // The arguments a model wrote for a tool can quote a key the user typed; they are saved
        // (and mirrored to the sync folder) like any other text, so they are redacted too.
        if (message.toolCalls)
            for (LLMToolCall& call : *message.toolCalls)
                call.argumentsJSON = redactedArguments(call.argumentsJSON);
    }

    // The routed provider and model describe what the router last picked, which may differ from
    // the current selection, so they take precedence.
    if (m_lastRoutingDecision) {
        record.providerID = m_lastRoutingDecision->providerID;
        record.modelID = m_lastRoutingDecision->modelID;
    } else {
        record.providerID = activeProviderID();
        record.modelID = selectedModel();
    }
    // The flags are all the list keeps of the stored copy; its messages are not read for them.
    if (const ConversationSummaryRef stored = ConversationStore::shared()->summary(m_conversationID)) {
        // The record is built from scratch on each save. Without copying these flags, saving a
        // pinned or archived chat would replace them with the defaults of a new record.
        record.isPinned = stored->isPinned;
        record.pinnedAt = stored->pinnedAt;
        record.isArchived = stored->isArchived;
    }
    return record;
}

void AgentEngine::saveCurrentConversation(bool untilWritten)
{
    if (transcript().isEmpty())
        return;
    // A title is derived only while there is none, so later saves leave a model-written or loaded
    // title alone.
    if (GraphemeText::trimmedWhitespaceAndNewlines(m_conversationTitle).isEmpty()) {
        QString firstUserText;
        for (const ChatMessage& message : transcript())
            if (message.role == ChatRole::User) {
                // The search ends at the first user message even if its text is empty, as with an
                // attachment sent alone; later messages are not tried.
                firstUserText = GraphemeText::trimmedWhitespaceAndNewlines(message.text);
                break;
            }
        setConversationTitle(ConversationTitle::make(firstUserText, titleLimit));
    }
    if (untilWritten)
        ConversationStore::shared()->saveAndWait(makeSavedRecord());
    else
        ConversationStore::shared()->save(makeSavedRecord());
}

// ---------------------------------------------------------------------------------------------
// Feedback, delete, regenerate, branch

void AgentEngine::setFeedback(const std::optional<ResponseFeedback>& feedback, const QUuid& messageID)
{
    const QList<ChatMessage>& messages = transcript();
    for (int i = 0; i < messages.size(); ++i) {
        if (messages[i].id != messageID)
            continue;
        if (messages[i].role != ChatRole::Assistant)
            return;
        // transcript() gives read access only, so the message is copied, changed and put back
        // through replace(). Passing no feedback clears an earlier rating.
        ChatMessage rated = messages[i];
        rated.feedback = feedback;
        m_transcript.replace(i, rated);
        saveCurrentConversation();
        return;
    }
}

void AgentEngine::deleteMessage(const QUuid& id)
{
    if (m_isRunning)
        return;
    const QList<ChatMessage>& messages = transcript();
    int index = -1;
    for (int i = 0; i < messages.size(); ++i)
        if (messages[i].id == id) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    // Removes the message and everything after it. With five messages, deleting index 2 leaves
    // indexes 0 and 1.
    m_transcript.truncate(index);
    // The model reads m_history, not the transcript; without the rebuild it would still see the
    // deleted messages.
    resyncHistoryFromTranscript();
    if (!transcript().isEmpty()) {
        saveCurrentConversation();
        return;
    }
    // Nothing is left to save, so the stored copy goes too. This must precede newChat(), which
    // replaces m_conversationID.
    ConversationStore::shared()->remove(m_conversationID);
    newChat();
}

void AgentEngine::regenerate(const QUuid& assistantID)
{
    if (m_isRunning)
        return;
    const QList<ChatMessage>& messages = transcript();
    int index = -1;
    for (int i = 0; i < messages.size(); ++i)
        if (messages[i].id == assistantID && messages[i].role == ChatRole::Assistant) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    // The rerun needs a user message to answer. For an assistant message at index 0 the loop never
    // runs and the request is ignored.
    bool hasUserBefore = false;
    for (int i = 0; i < index; ++i)
        hasUserBefore = hasUserBefore || messages[i].role == ChatRole::User;
    if (!hasUserBefore)
        return;
    // Counts as well when smart routing has been turned off since, as long as the last decision
    // came from the router.
    if (smartRoutingEnabled() || m_lastRoutingDecision)
        RoutingObservationStore::shared()->recordRegenerateAfterSmart();
    // Drops the chosen reply and all later messages. In user, assistant, user, assistant,
    // regenerating index 1 keeps just the first user message.
    m_transcript.truncate(index);
    resyncHistoryFromTranscript();
    setLastError(std::nullopt);
    // Taken after all early returns, so a refused request leaves the counter alone. The run keeps
    // this copy while a later cancel() or regenerate() moves the member on.
    const int generation = ++m_runGeneration;
    setState(AgentState::Preparing);
    startRun(generation);
}

void AgentEngine::branch(const QUuid& messageID)
{
    const QList<ChatMessage> messages = transcript();
    int index = -1;
    for (int i = 0; i < messages.size(); ++i)
        if (messages[i].id == messageID) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    // Stores the original under its own id before newChat() gives the engine a new one.
    saveCurrentConversation();
    // The chosen message is included: index 2 copies indexes 0 to 2, three messages.
    const QList<ChatMessage> copy = messages.mid(0, index + 1);
    // Read now because newChat() clears the title; it serves only when the copied part has no user
    // message.
    QString titleSource = m_conversationTitle;
    for (const ChatMessage& message : copy)
        if (message.role == ChatRole::User) {
            titleSource = message.text;
            break;
        }
    newChat();
    m_transcript.setMessages(copy);
    resyncHistoryFromTranscript();
    setConversationTitle(ConversationTitle::make(titleSource, titleLimit));
    saveCurrentConversation();
}

void AgentEngine::resyncHistoryFromTranscript()
{
    // The system prompt depends on whether tools can be used. With smart routing on, no single
    // model is asked and support is assumed; otherwise the selected model's capabilities decide.
    bool tools = false;
    if (toolsEnabled()) {
        if (smartRoutingEnabled()) {
            tools = true;
        } else {
            const ProviderPtr active = activeProviderOrDefault();
            tools = active->capabilities(selectedModel()).supportsTools;
        }
    }
    // The history is emptied before the prompt is set up, so that the prompt comes ahead of the
    // messages appended below. Those carry just text and images: tool calls and their results from
    // earlier runs are not rebuilt.
    m_history.clear();
    ensureSystemPrompt(tools, std::nullopt, std::nullopt);

    for (const ChatMessage& message : transcript()) {
        if (message.role == ChatRole::User) {
            QString content = message.text;
            QList<LLMImage> images;
            for (const Attachment& attachment : message.attachments) {
                if (AttachmentContent::isImage(attachment))
                    images.append(AttachmentContent::image(attachment));
                else if (const auto block = AttachmentContent::fileBlock(attachment))
                    content += *block; // undecodable files are left out here, without the notice
            }
            LLMMessage rebuilt;
            rebuilt.role = QStringLiteral("user");
            // Keeps a user turn from being empty: one that holds just an image gets this
            // placeholder next to the image.
            rebuilt.content = content.isEmpty() ? QStringLiteral("(attachment)") : content;
            if (!images.isEmpty())
                rebuilt.images = images;
            m_history.append(rebuilt);
        } else if (message.role == ChatRole::Assistant) {
            LLMMessage rebuilt;
            rebuilt.role = QStringLiteral("assistant");
            if (!message.text.isEmpty())
                rebuilt.content = message.text;
            m_history.append(rebuilt);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Model-written title

void AgentEngine::scheduleTitleSummarization(const QUuid& conversationID)
{
    if (m_titleSummarized)
        return;
    if (m_titleTask)
        m_titleTask->cancel();
    TaskHandle handle;
    // Stored before the coroutine is called, because it runs at once up to its first suspension.
    // If it returns early, its guard looks for this handle here and clears it; assigned
    // afterwards, a finished request would stay registered as pending.
    m_titleTask = handle;
    summarizeConversationTitle(conversationID, handle);
}

// Both parameters are taken by value so that they live in the coroutine's frame; a reference to
// the caller's id could dangle once the call is suspended.
QCoro::Task<void> AgentEngine::summarizeConversationTitle(QUuid expectedID, TaskHandle handle)
{
    QPointer<AgentEngine> self(this);
    // However it ends, a finished request is no longer the pending one.
    const auto release = qScopeGuard([self, token = handle.token] {
        // The token comparison matters when a newer request has replaced this one: the older one
        // then ends without clearing the newer handle.
        if (self && self->m_titleTask && self->m_titleTask->token == token)
            self->m_titleTask.reset();
    });
    if (m_conversationID != expectedID || m_titleSummarized)
        co_return;
    const QString providerID = activeProviderID();
    // Providers whose id starts with "apple" pass without being in the connected set; the others
    // must be in it.
    if (!providerID.startsWith(QLatin1String("apple")) && !m_connectedProviderIDs.contains(providerID))
        co_return;

    QString firstUser;
    QString lastAssistant;
    // Keeps the opening question and overwrites the reply on each pass, so question 1, answer 1,
    // question 2, answer 2 yields question 1 and answer 2.
    for (const ChatMessage& message : transcript()) {
        if (message.role == ChatRole::User && firstUser.isNull())
            firstUser = GraphemeText::trimmedWhitespaceAndNewlines(message.text);
        if (message.role == ChatRole::Assistant)
            lastAssistant = GraphemeText::trimmedWhitespaceAndNewlines(message.text);
    }
    if (firstUser.isEmpty() || lastAssistant.isEmpty())
        co_return;

    const ProviderPtr target = activeProviderOrDefault();
    const QString model = selectedModel();
    LLMMessage system;
    system.role = QStringLiteral("system");
    system.content = titleSystemPrompt();
    LLMMessage user;
    user.role = QStringLiteral("user");
    user.content = QStringLiteral("User: ") + GraphemeText::left(firstUser, titleExcerptCharacters)
        + QStringLiteral("\nAssistant: ") + GraphemeText::left(lastAssistant, titleExcerptCharacters);

    LLMResponse response;
    try {
        // The scope exists just while complete() is being called and ends when the lambda returns,
        // before the await. Held across the suspension, it would still be in place while unrelated
        // code runs.
        QCoro::Task<LLMResponse> call = [&] {
            RequestCancellation::Scope scope(handle.token);
            return target->complete({system, user}, {}, model);
        }();
        response = co_await std::move(call);
    } catch (...) {
        co_return; // titleSummarized stays false: the next completed run asks again
    }
    // The engine may have been destroyed, the request cancelled or another chat opened during the
    // await. The pointer is tested first because the id check goes through it.
    if (!self || handle.isCancelled() || self->m_conversationID != expectedID)
        co_return;
    const QString title = ConversationTitle::sanitizeLLMTitle(response.content.value_or(QString()));
    if (title.isEmpty())
        co_return;
    self->setConversationTitle(title);
    // Set only once a usable title exists, so an empty reply leaves the next attempt open. The
    // save that follows stores the title under the same conversation id that was just checked.
    self->m_titleSummarized = true;
    self->saveCurrentConversation();
}

// ---------------------------------------------------------------------------------------------
// End-of-run notification and token statistics

void AgentEngine::notifyIfBackgrounded()
{
    if (m_isAppActive)
        return;
    QString body;
    switch (m_state) {
    case AgentState::Cancelled:
        body = QStringLiteral("Connection paused \u2014 the app moved to the background.");
        break;
    case AgentState::Failed:
        // A provider's error text can quote what was sent; it leaves the app like any saved text.
        body = m_lastError ? QStringLiteral("Chat stopped: ") + SecretRedactor::redact(*m_lastError)
                           : QStringLiteral("Your chat run failed.");
        break;
    case AgentState::Completed:
        body = QStringLiteral("Your chat finished. Open Quorspan to see the reply.");
        break;
    default:
        body = QStringLiteral("Your chat finished. Open Quorspan to see the result.");
        break;
    }
    NotificationManager::notify(QStringLiteral("Quorspan"), body);
}

void AgentEngine::resetTokenStats()
{
    // A provider's counters are cleared only if its id is listed here, so a new provider with
    // token statistics needs an entry.
    static const QStringList ids = {
        QStringLiteral("anthropic"), QStringLiteral("openai"),   QStringLiteral("deepseek"),
        QStringLiteral("grok"),      QStringLiteral("mistral"),  QStringLiteral("gemini"),
        QStringLiteral("custom"),    QStringLiteral("openrouter"), QStringLiteral("longcat"),
        QStringLiteral("groq"),      QStringLiteral("opencode"), QStringLiteral("qwen-code"),
        QStringLiteral("kimi-code"),
    };
    for (const QString& id : ids) {
        PreferenceStore::shared()->remove(TokenAccounting::promptKey(id));
        PreferenceStore::shared()->remove(TokenAccounting::completionKey(id));
    }
    // Sent once after the loop, so that listeners reading the counters find all listed keys
    // already removed.
    emit tokenStatsChanged();
}
