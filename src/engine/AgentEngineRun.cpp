// Sending a request and running it: provider and model choice (manual or routed), the system
// prompt and key check, up to twelve model rounds with tools, the streamed call raced against
// the first-token watchdog, token accounting, live reroute and the end-of-run step.
#include "engine/AgentEngine.h"

#include "chat/ProviderID.h"

#include "engine/AttachmentContent.h"

#include "chat/ChatRole.h"
#include "chat/GraphemeText.h"
#include "chat/LLMError.h"
#include "chat/ModelDisplayName.h"
#include "chat/StreamedText.h"
#include "chat/ToolDefinition.h"
#include "chat/providers/JsonReadError.h"
#include "chat/providers/TransportError.h"
#include "chat/providers/WireClient.h"
#include "engine/AttachmentSecurity.h"
#include "engine/BuiltInTools.h"
#include "engine/ConversationTitle.h"
#include "engine/NotificationManager.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "routing/CancellationError.h"
#include "routing/CandidateCatalogBuilder.h"
#include "routing/ContextPlanner.h"
#include "routing/LiveReroutePolicy.h"
#include "routing/ReliabilityStore.h"
#include "routing/RoutingEngine.h"
#include "routing/RoutingObservationStore.h"
#include "routing/TTFTMetricsStore.h"
#include "routing/TTFTTimeoutError.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTimer>
#include <coroutine>
#include <limits>

// Takes a request from the user, runs it against a model and records the outcome. send checks the
// request, adds it to the transcript (what is shown) and to m_history (what the model gets), then
// queues runLoop under a new generation number. Each round streams one answer through
// streamComplete, stores it and runs the tools it asks for, whose results reach the next round
// through m_history. A failed call may move to a fallback provider. After a wait, the engine must
// be known to exist and the run to be current before shared state is written.
QUOR_LOGGING_CATEGORY(lcRun, "Run")

namespace {
using ConversationTitle::titleLimit;
// The first-token deadline is tested at this interval, so a timeout is noticed up to about 200 ms
// after it has passed.
constexpr int watchdogPollMs = 200;
// The transcript takes streamed text at most 30 times a second.
constexpr qint64 publishesPerSecond = 30;
// Marks that a round has published nothing yet. It must be compared for equality before any
// subtraction, since the current time minus this value would overflow.
constexpr qint64 neverPublished = std::numeric_limits<qint64>::min();

QString trimmed(const QString& text) { return GraphemeText::trimmedWhitespaceAndNewlines(text); }

// The leading blank line separates the notice from the answer text it is appended to.
QString toolLimitNotice()
{
    return QStringLiteral("\n\n\u26A0\uFE0F Reached the tool-step limit. Send \u201Ccontinue\u201D to keep going.");
}

// Takes a fresh snapshot of the switches. executeToolCalls asks for one per call, so a switch
// changed during a run applies from the next tool call on.
BuiltInTools::Settings toolSettings(const AgentEngine& engine)
{
    BuiltInTools::Settings settings;
    settings.toolsEnabled = engine.toolsEnabled();
    settings.currentTimeToolEnabled = engine.currentTimeToolEnabled();
    settings.calculatorToolEnabled = engine.calculatorToolEnabled();
    settings.webSearchToolEnabled = engine.webSearchToolEnabled();
    settings.urlReaderToolEnabled = engine.urlReaderToolEnabled();
    return settings;
}

// Finds the type by rethrowing, so the pointer must not be null.
bool isCancellation(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// One streamed call's race between the stream, the first-token watchdog and the run's
// cancellation. The first to settle decides; whatever settles later is dropped, and so are the
// stream's reports from then on.
struct StreamRace {
    bool decided = false;
    std::optional<LLMResponse> response;
    std::exception_ptr error;
    // Null until the call suspends on the race. RaceDecided stores it, and settle takes it out
    // when it queues the resume, so one suspension is resumed at most once.
    std::coroutine_handle<> waiter;

    void settle(std::optional<LLMResponse> value, std::exception_ptr failure)
    {
        if (decided)
            return;
        decided = true;
        response = std::move(value);
        error = std::move(failure);
        // No waiter means the race was settled before the call reached its co_await. await_ready
        // then sees decided as true and the call goes on without suspending, so there is nothing
        // to resume.
        if (!waiter)
            return;
        // Resumed from the event loop: a settle can come from inside cancel() or a timer slot,
        // and the call must not run on in the middle of those.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle = std::exchange(waiter, {})] { handle.resume(); },
            Qt::QueuedConnection);
    }
};

// Holds a plain pointer: the awaiter is a temporary of the co_await expression, and the call's
// frame keeps the race alive.
struct RaceDecided {
    StreamRace* race;
    bool await_ready() const noexcept { return race->decided; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { race->waiter = awaiting; }
    void await_resume() const noexcept {}
};

// Bridges the stream's task to the race. The race is shared by value because the stream can still
// be winding down after the watchdog or a cancel has won and the call's own frame is gone.
// Catching everything matters, since nobody awaits this task and an escaped error would leave the
// call waiting.
QCoro::Task<void> settleWhenDone(std::shared_ptr<StreamRace> race, QCoro::Task<LLMResponse> call)
{
    try {
        LLMResponse response = co_await std::move(call);
        race->settle(std::move(response), nullptr);
    } catch (...) {
        race->settle(std::nullopt, std::current_exception());
    }
}
}

// The state of one run. It lives in runLoop's frame and is passed by reference to the helpers,
// including the coroutine executeToolCalls, which is valid because runLoop waits for that to end.
struct AgentEngine::RunContext {
    int generation = 0;
    TaskHandle handle;
    ProviderPtr provider;
    QString model;
    QList<RoutingFallback> fallbacks; // not yet used, best first
    std::optional<ContextPlan> contextPlan;
    ChatMessage reply; // the run's own record of its assistant message
    // The reply's place in the transcript, or -1 until prepareRun has appended it.
    int replyIndex = -1;
    int round = 0;
    // Set once a finished answer has enough trimmed text to count as seen by the user. From then
    // on liveReroute refuses to switch providers.
    bool visibleOutput = false;
};

// ---------------------------------------------------------------------------------------------
// Tools

QList<ToolSpec> AgentEngine::enabledToolSpecs() const { return BuiltInTools::enabledToolSpecs(toolSettings(*this)); }

QStringList AgentEngine::enabledToolNames() const { return BuiltInTools::enabledToolNames(toolSettings(*this)); }

// Created on first use and kept, so a run that never reaches a tool does not build it.
std::shared_ptr<BuiltInTools> AgentEngine::builtInTools()
{
    if (!m_builtInTools)
        m_builtInTools = std::make_shared<BuiltInTools>(&WireClient::network());
    return m_builtInTools;
}

// ---------------------------------------------------------------------------------------------
// Errors

QString AgentEngine::userFacingDescription(const std::exception_ptr& error) const
{
    // Handlers are tried from top to bottom. The specific types must stay above std::exception, or
    // those that derive from it would show their raw what() text.
    try {
        std::rethrow_exception(error);
    } catch (const LLMError& e) {
        return e.errorDescription();
    } catch (const TTFTTimeoutError& e) {
        return e.errorDescription();
    } catch (const TransportError& e) {
        return e.userDescription();
    } catch (const JsonReadError&) {
        return QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("The operation couldn\u2019t be completed.");
    }
}

// ---------------------------------------------------------------------------------------------
// Sending

bool AgentEngine::send(const QString& text, const QList<Attachment>& attachments)
{
    // All checks that can refuse the request come before the first change to the transcript or the
    // history, so a false result leaves both as they were. Attachments without text are a valid
    // request.
    const QString request = trimmed(text);
    if (request.isEmpty() && attachments.isEmpty())
        return false;
    if (m_isRunning)
        return false;

    if (attachments.size() > maxAttachments) {
        setLastError(QStringLiteral("Too many attachments (max %1).").arg(maxAttachments));
        return false;
    }
    // The total is checked separately from the single sizes: three files of 11 MB each are within
    // the 12 MB limit, yet add up to 33 MB and are refused.
    qint64 totalBytes = 0;
    for (const Attachment& attachment : attachments)
        totalBytes += attachment.data.size();
    if (totalBytes > maxTotalAttachmentBytes) {
        setLastError(QStringLiteral("Attachments are too large in total (max 32 MB)."));
        return false;
    }
    for (const Attachment& attachment : attachments) {
        if (attachment.data.size() > maxAttachmentBytes) {
            setLastError(QStringLiteral("Attachment '%1' is too large (max 12 MB).").arg(attachment.filename));
            return false;
        }
        if (!AttachmentSecurity::isAllowedMIME(attachment.mimeType, attachment.filename)) {
            setLastError(QStringLiteral("Attachment type not allowed: ") + attachment.filename);
            return false;
        }
    }
    // An earlier error is cleared only once the new request has passed the checks.
    setLastError(std::nullopt);

    if (!m_didRequestNotificationAuth) {
        NotificationManager::requestAuthorizationIfNeeded();
        m_didRequestNotificationAuth = true;
    }

    // Images travel beside the text, while other files are written into it, as their content or as
    // a notice when fileBlock yields nothing. This longer text goes only to the model; the
    // transcript keeps the words the user typed and the attachments.
    QList<LLMImage> images;
    QString modelText = request;
    for (const Attachment& attachment : attachments) {
        if (AttachmentContent::isImage(attachment))
            images.append(AttachmentContent::image(attachment));
        else
            modelText += AttachmentContent::fileBlock(attachment).value_or(AttachmentContent::binaryNotice(attachment));
    }

    ChatMessage message;
    message.role = ChatRole::User;
    message.text = request;
    message.attachments = attachments;
    message.date = Clock::shared()->now();
    m_transcript.append(message);

    LLMMessage entry;
    entry.role = QStringLiteral("user");
    // A request made only of images leaves modelText empty, so a placeholder keeps the user entry
    // from being blank.
    entry.content = modelText.isEmpty() ? QStringLiteral("(attachment)") : modelText;
    if (!images.isEmpty())
        entry.images = images;
    m_history.append(entry);

    if (trimmed(m_conversationTitle).isEmpty())
        setConversationTitle(ConversationTitle::make(request, titleLimit));
    // A run can take minutes; a crash or a kill in that time must not lose what was just sent,
    // so this one save is on disk before the send returns.
    saveCurrentConversation(true);

    // The new number makes older runs stale: their next runIsCurrent check fails, and finishRun
    // returns at once for them.
    const int generation = ++m_runGeneration;
    setState(AgentState::Preparing);
    startRun(generation);
    return true;
}

void AgentEngine::startRun(int generation)
{
    // The same handle is kept in m_runTask and given to the run, which asks it about cancellation.
    // Because the engine is the context of the queued call, Qt drops the call if the engine is
    // destroyed first.
    const TaskHandle handle;
    m_runTask = handle;
    // Started from the event loop, like a new task: the caller's step ends first. A run whose
    // generation has moved on by then ends at once without writing.
    QMetaObject::invokeMethod(
        this, [this, generation, handle] { runLoop(generation, handle); }, Qt::QueuedConnection);
}

// Closes a run: settles the state, saves, and releases the task. A stale run must return before
// any of this, or it would end the newer run that now owns these members. A state of Failed or
// Cancelled set earlier is kept, and only a completed run asks for a title summary.
void AgentEngine::finishRun(int generation)
{
    if (generation != m_runGeneration)
        return;
    if (m_isRunning) // not idle, completed, failed or cancelled
        setState(AgentState::Completed);
    saveCurrentConversation();
    if (m_state == AgentState::Completed)
        scheduleTitleSummarization(m_conversationID);
    m_runTask.reset();
    notifyIfBackgrounded();
}

// ---------------------------------------------------------------------------------------------
// The run

bool AgentEngine::runIsCurrent(const RunContext& run) const
{
    // Both tests are needed: the handle tells that this run was stopped, the generation that
    // another one has taken its place.
    return !run.handle.isCancelled() && m_runGeneration == run.generation;
}

void AgentEngine::writeReply(const RunContext& run)
{
    // The user may rate the reply while it streams; the run's own record knows nothing of that,
    // so the rating on screen is carried over instead of being wiped by the next write.
    ChatMessage reply = run.reply;
    if (run.replyIndex >= 0 && run.replyIndex < transcript().size())
        reply.feedback = transcript().at(run.replyIndex).feedback;
    m_transcript.replace(run.replyIndex, reply);
}

// The router gets a cost function rather than fixed prices. It uses the prompt's estimated tokens
// and a fixed completion estimate for each provider asked about, and returns zero if the engine
// has gone. The automatic route is counted only when a decision was found.
std::optional<RoutingDecision> AgentEngine::routeWithEngine()
{
    const RoutingInput input = makeRoutingInput();
    const qint64 promptTokens = estimatedPromptTokens(GraphemeText::length(input.prompt));
    QPointer<AgentEngine> self(this);
    const auto estimate = [self, promptTokens](const QString& providerID) {
        return self ? costUSD(providerID, promptTokens, estimatedCompletionTokens) : 0.0;
    };
    std::optional<RoutingDecision> decision = RoutingEngine::route(input, m_history, estimate);
    if (decision)
        ReliabilityStore::shared()->recordAutoRoute();
    return decision;
}

// Chooses provider and model, brings the system prompt up to date, checks the key, and last of all
// appends the empty reply. A false result means that the state is already Failed, the error is set
// and no reply was added, so the caller only has to finish the run.
bool AgentEngine::prepareRun(RunContext& run)
{
    run.provider = activeProviderOrDefault();
    run.model = selectedModel();
    setLiveRerouteNotice(std::nullopt);
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();

    const bool routed = smartRoutingEnabled();
    // A manual run gets no fallbacks, so liveReroute cannot move it away from the provider the
    // user chose.
    if (!routed) {
        setLastRoutingDecision(std::nullopt);
        // The user chose the custom endpoint, but it has no address, or no web address: say so,
        // rather than send the request somewhere else or nowhere.
        if (activeProviderID() == QLatin1String("custom") && !customEndpointURL(customBaseURL())) {
            setState(AgentState::Failed);
            if (customBaseURL().trimmed().isEmpty())
                setLastError(QStringLiteral("The custom endpoint has no base URL, so nothing was sent. "
                                            "Enter one in Providers & API Keys."));
            else
                setLastError(QStringLiteral("The custom endpoint\u2019s base URL \u201C") + customBaseURL().trimmed()
                             + QStringLiteral("\u201D is not an http:// or https:// address, so nothing was sent. "
                                              "Correct it in Providers & API Keys."));
            return false;
        }
    } else {
        const std::optional<RoutingDecision> decision = routeWithEngine();
        if (!decision) {
            setState(AgentState::Failed);
            setLastError(RoutingEngine::failureExplanation(makeRoutingInput()));
            return false;
        }
        setLastRoutingDecision(decision);
        run.fallbacks = decision->fallbacks;
        // If the chosen provider cannot be found, the active provider and selected model set above
        // stay in force. If it is found but does not list the chosen model, its default model is
        // used.
        if (const ProviderPtr chosen = provider(decision->providerID)) {
            run.provider = chosen;
            run.model = availableModels(*chosen).contains(decision->modelID) ? decision->modelID : chosen->defaultModel();
        }
        RoutingObservationStore* observations = RoutingObservationStore::shared();
        observations->recordMode(decision->mode);
        // Collects the providers that could have been picked: allowed, and either connected or in
        // no need of a key. It is recorded with the decision so that a changed choice can be set
        // against a changed field of candidates.
        QSet<QString> eligible;
        for (const ProviderPtr& candidate : availableProviders()) {
            const QString id = candidate->id();
            if ((!ProviderID::needsKey(id) || m_connectedProviderIDs.contains(id)) && isAllowed(id))
                eligible.insert(id);
        }
        observations->recordDecisionStability(
            decision->mode, decision->primaryTask,
            RouteCapabilitySet(decision->requiredCapabilities.begin(), decision->requiredCapabilities.end()), eligible,
            decision->providerID, decision->modelID);
        if (decision->contextPlan) {
            observations->recordContextPlan(decision->contextPlan->strategy);
            run.contextPlan = decision->contextPlan;
        }
    }

    // Routed runs name the tools even for a model without tool support; its rounds then offer
    // none.
    const bool promptTools = toolsEnabled() && (routed || run.provider->capabilities(run.model).supportsTools);
    // The prompt depends on the provider and model, so it must follow the choice above.
    // liveReroute calls this again for the same reason.
    ensureSystemPrompt(promptTools, run.provider->id(), run.model);

    // Placed after both branches, so it covers a routed choice as well as a manual one.
    const QString providerID = run.provider->id();
    if (ProviderID::needsKey(providerID) && !m_connectedProviderIDs.contains(providerID)) {
        setState(AgentState::Failed);
        setLastError(QStringLiteral("No API key for ") + run.provider->displayName()
                     + QStringLiteral(". Connect a provider to continue \u2014 Quorspan won\u2019t send without credentials."));
        return false;
    }

    run.reply = ChatMessage();
    run.reply.role = ChatRole::Assistant;
    run.reply.date = Clock::shared()->now();
    // Read before the append, so it is the index the new message will get: with four messages
    // present, the reply lands at index 4.
    run.replyIndex = m_transcript.count();
    m_transcript.append(run.reply);
    return true;
}

// Drives the run from first check to finishRun. Every way out goes through finishRun, except when
// the engine was destroyed during a wait; then the frame must return without touching a member.
QCoro::Task<void> AgentEngine::runLoop(int generation, TaskHandle handle)
{
    QPointer<AgentEngine> self(this);
    RunContext run;
    run.generation = generation;
    run.handle = handle;

    // Writes the state only while the generation still matches, so a stopped old run cannot mark a
    // newer one as cancelled.
    const auto endCancelled = [&] {
        if (m_runGeneration == generation)
            setState(AgentState::Cancelled);
    };

    if (!runIsCurrent(run)) {
        endCancelled();
        finishRun(generation);
        co_return;
    }
    if (!prepareRun(run)) {
        finishRun(generation);
        co_return;
    }

    for (run.round = 0; run.round < maxRounds; ++run.round) {
        if (!runIsCurrent(run)) {
            endCancelled();
            break;
        }
        // Tested between rounds, so a round under way may pass the cap. With a cap of $1.00 and
        // $0.99 spent, the next round still goes ahead, and the one after it is stopped if the
        // total has reached $1.00. Zero or less means no cap.
        const double cap = storedSpendCapUSD();
        if (cap > 0 && m_sessionCostUSD >= cap) {
            const QString shown = QStringLiteral("$") + QString::number(cap, 'f', 2);
            setState(AgentState::Failed);
            setLastError(QStringLiteral("Spend cap reached (") + shown
                         + QStringLiteral("). Raise it in Settings \u203A API Usage & Costs."));
            if (run.reply.text.isEmpty()) {
                run.reply.text = QStringLiteral("\U0001F4B8 Stopped at your ") + shown + QStringLiteral(" session spend cap.");
                writeReply(run);
            }
            break;
        }

        // Each round streams into the same reply from the start. These resets make the first
        // report replace the reply's text as a whole and publish without delay; otherwise the new
        // text could be joined to the previous round's.
        m_currentPartialText.clear();
        m_currentPartialUTF8Count = 0;
        m_publishedStreamChars = -1;
        m_lastTranscriptStreamPublishMs = neverPublished;
        m_lastPublishedStreamUTF8Count = -1;
        setState(AgentState::RequestingModel);
        // Worked out anew in each round, because a reroute may have moved the run to a model
        // without tool support.
        const QList<ToolSpec> tools = toolsEnabled() && run.provider->capabilities(run.model).supportsTools
            ? enabledToolSpecs()
            : QList<ToolSpec>();

        std::optional<LLMResponse> answer;
        std::exception_ptr failure;
        QCoro::Task<LLMResponse> call =
            streamComplete(run.provider, run.model, tools, run.replyIndex, generation, handle, run.contextPlan);
        try {
            answer = co_await std::move(call);
        } catch (...) {
            failure = std::current_exception();
        }
        // The engine may have been destroyed during the wait, so this test must come before any
        // use of a member.
        if (!self)
            co_return;

        if (failure) {
            // Stopping a request can surface as some other error, so the handle is asked too. This
            // comes before the reroute, or a stopped run could start again on a fallback.
            if (isCancellation(failure) || handle.isCancelled()) {
                endCancelled();
                break;
            }
            if (m_runGeneration != generation)
                break;
            if (liveReroute(run, failure)) {
                // The fallback has no round left to run in: if maxRounds is 12, a reroute at index
                // 11 would leave the loop with no answer and no notice.
                if (run.round == maxRounds - 1) {
                    run.reply.text += toolLimitNotice();
                    writeReply(run);
                    setState(AgentState::Completed);
                    break;
                }
                run.visibleOutput = false;
                continue; // the reroute uses up the failed round
            }
            const QString description = userFacingDescription(failure);
            qCInfo(lcRun) << "model call failed on" << run.provider->id();
            setState(AgentState::Failed);
            setLastError(description);
            // run.reply.text holds finished answers only, as streamed text goes straight to the
            // transcript. In a first round this message therefore takes the place of any partial
            // text, while an answer from an earlier round is kept.
            if (run.reply.text.isEmpty()) {
                run.reply.text = QStringLiteral("Something went wrong: ") + description;
                writeReply(run);
            }
            break;
        }

        if (!runIsCurrent(run)) {
            endCancelled();
            break;
        }
        const LLMResponse& response = *answer;
        // The session cost, and with it the spend cap, grows only from usage the provider reports.
        if (response.usage) {
            const QString providerID = run.provider->id();
            recordTokenUsage(providerID, response.usage->promptTokens, response.usage->completionTokens);
            setSessionCostUSD(m_sessionCostUSD
                              + costUSD(providerID, response.usage->promptTokens, response.usage->completionTokens));
        }

        // Stored before the tools run, so that their results follow the entry holding the calls
        // they answer. The next round sends both.
        LLMMessage assistant;
        assistant.role = QStringLiteral("assistant");
        assistant.content = response.content;
        if (!response.toolCalls.isEmpty())
            assistant.toolCalls = response.toolCalls;
        assistant.thoughtSignature = response.thoughtSignature;
        m_history.append(assistant);

        // The text replaces that of earlier rounds. An answer with tool calls but no text leaves
        // the earlier text standing.
        if (response.content && !response.content->isEmpty()) {
            run.reply.text = *response.content;
            writeReply(run);
            if (GraphemeText::atLeast(trimmed(*response.content), visibleOutputLength))
                run.visibleOutput = true;
        }

        if (response.toolCalls.isEmpty()) {
            setState(AgentState::Completed);
            break;
        }
        setState(AgentState::ExecutingTool);
        QCoro::Task<bool> toolRound = executeToolCalls(run, response.toolCalls);
        const bool finishedTools = co_await std::move(toolRound);
        if (!self)
            co_return;
        if (!finishedTools) {
            endCancelled();
            break;
        }
        // The tool results are already in m_history, so a follow-up request from the user carries
        // on from them.
        if (run.round == maxRounds - 1) {
            run.reply.text += toolLimitNotice();
            writeReply(run);
            setState(AgentState::Completed);
            break;
        }
    }
    finishRun(generation);
}

// Runs the calls one after another, showing each as running and then as finished. Returns false as
// soon as the run is stopped or the engine is gone, and the remaining calls are not started. The
// list is taken by value, so it stays valid while this coroutine is suspended.
QCoro::Task<bool> AgentEngine::executeToolCalls(RunContext& run, QList<LLMToolCall> calls)
{
    QPointer<AgentEngine> self(this);
    // Held here, so a tool still running keeps its dispatcher when the engine goes away.
    const std::shared_ptr<BuiltInTools> tools = builtInTools();
    for (const LLMToolCall& call : calls) {
        if (!runIsCurrent(run))
            co_return false;
        ToolEvent event;
        event.name = call.name;
        event.summary = BuiltInTools::toolSummary(call);
        event.status = ToolEvent::Status::Running;
        run.reply.toolEvents.append(event);
        // An index is kept across the wait instead of a reference, since writeReply copies the
        // reply and the list may move its storage on the next change.
        const qsizetype eventIndex = run.reply.toolEvents.size() - 1;
        writeReply(run);

        // The scope covers only the start of the tool and ends before the co_await, so it is not
        // in force while other work runs on the event loop.
        QCoro::Task<ToolResult> pending = [&] {
            RequestCancellation::Scope scope(run.handle.token);
            return tools->executeTool(call, toolSettings(*this));
        }();
        const ToolResult result = co_await std::move(pending);
        // The engine test must come first, because runIsCurrent reads a member.
        if (!self || !runIsCurrent(run))
            co_return false;

        ToolEvent& finished = run.reply.toolEvents[eventIndex];
        finished.status = result.ok ? ToolEvent::Status::Success : ToolEvent::Status::Failure;
        finished.summary = result.summary;
        writeReply(run);

        LLMMessage toolMessage;
        toolMessage.role = QStringLiteral("tool");
        // The model receives the full JSON result, while the transcript shows only the summary.
        toolMessage.content = result.json;
        toolMessage.toolCallID = call.id;
        toolMessage.name = call.name;
        m_history.append(toolMessage);
    }
    co_return true;
}

// Moves the run to its next fallback after a failed call. All refusals come before the first
// change, so a false result leaves the run as it was. It must not switch once the user may have
// seen text, in this stream or an earlier round, or once a tool has been started.
bool AgentEngine::liveReroute(RunContext& run, const std::exception_ptr& error)
{
    if (run.visibleOutput)
        return false;
    if (GraphemeText::atLeast(trimmed(m_currentPartialText), visibleOutputLength))
        return false;
    if (m_streamHasMeaningfulContent)
        return false;
    if (!run.reply.toolEvents.isEmpty())
        return false;
    if (!LiveReroutePolicy::shouldReroute(error))
        return false;
    if (run.fallbacks.isEmpty())
        return false;
    // Only the first fallback left is considered: when it cannot be used, the run fails.
    const RoutingFallback fallback = run.fallbacks.first();
    const ProviderPtr next = provider(fallback.providerID);
    if (!next || (ProviderID::needsKey(next->id()) && !m_connectedProviderIDs.contains(next->id())))
        return false;

    run.fallbacks.removeFirst();
    // Built before provider and model are overwritten below, since the log and the reliability
    // record need the old pair.
    const QString from = run.provider->id() + QLatin1Char('|') + run.model;
    run.provider = next;
    run.model = availableModels(*next).contains(fallback.modelID) ? fallback.modelID : next->defaultModel();
    const QString friendlyModel = ModelDisplayName::friendly(run.model);
    setLiveRerouteNotice(QStringLiteral("The original provider did not begin responding in time. Vidod Urara continued with ")
                         + friendlyModel + QLatin1Char('.'));
    qCInfo(lcRun) << "live reroute from" << from << "to" << next->id();

    ReliabilityStore::shared()->recordReroute(from, next->id() + QLatin1Char('|') + run.model);
    RoutingObservationStore::shared()->recordRerouteAttempt();
    RoutingObservationStore::shared()->recordRerouteSuccess();

    // Works on a copy and hands it to the setter, so the decision on record names the provider and
    // model now in use and the fallbacks that remain.
    if (m_lastRoutingDecision) {
        RoutingDecision decision = *m_lastRoutingDecision;
        decision.providerID = fallback.providerID;
        decision.modelID = run.model;
        decision.endpointID = fallback.providerID == QLatin1String("custom") ? std::optional<QString>(fallback.providerID)
                                                                              : std::nullopt;
        decision.fallbacks = run.fallbacks;
        decision.explanation.summary =
            QStringLiteral("Live Reroute to ") + friendlyModel + QStringLiteral(" after the original provider stalled.");
        decision.explanation.bullets.append(QStringLiteral("Live Reroute recovered before visible output"));
        decision.explanation.timeline.append(
            RouteTimelineStep{QStringLiteral("Live Reroute"), fallback.providerID + QStringLiteral(" \u00B7 ") + run.model});
        decision.createdAt = Clock::shared()->now();
        setLastRoutingDecision(decision);
    }

    // The failed call added no answer to m_history, so the next round sends the same conversation
    // with a prompt made for the new model.
    ensureSystemPrompt(toolsEnabled() && next->capabilities(run.model).supportsTools, next->id(), run.model);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The streamed call

QCoro::Task<LLMResponse> AgentEngine::streamComplete(ProviderPtr provider, QString model, QList<ToolSpec> tools,
                                                     int messageIndex, int generation, TaskHandle handle,
                                                     std::optional<ContextPlan> contextPlan)
{
    // The outcome leaves this method in one place, after the race: the stream's response, its own
    // error, a TTFTTimeoutError from the watchdog, or a CancellationError.
    QPointer<AgentEngine> self(this);
    setState(AgentState::ReceivingModel);
    m_streamHasMeaningfulContent = false;
    m_ttftGate.reset();
    // The plan shapes only what is sent; m_history keeps the full conversation. If the plan leaves
    // nothing, the full history is sent instead.
    m_routedHistory = contextPlan ? ContextPlanner::apply(*contextPlan, m_history) : m_history;
    const QList<LLMMessage> messages = m_routedHistory.isEmpty() ? m_history : m_routedHistory;
    const QString providerID = provider->id();
    const double threshold = TTFTMetricsStore::shared()->threshold(providerID, model);

    // Nothing has been registered or started yet, so leaving here needs no clean-up.
    if (handle.isCancelled())
        throw CancellationError();

    auto race = std::make_shared<StreamRace>();
    // This call's own requests: the watchdog stops them without stopping the run, and stopping
    // the run stops them too.
    const RequestCancellation::Token requests = RequestCancellation::make();
    // Settling comes before cancelling. Cancelling may make the stream fail at once, and its error
    // would then win the race and hide the real reason. The watchdog keeps the same order.
    const int cancelLink = handle.token->onCancel([race, requests] {
        race->settle(std::nullopt, std::make_exception_ptr(CancellationError()));
        requests->cancel();
    });

    // Reports run on the main thread while the stream reads; once the race is decided they are
    // dropped, so nothing late overwrites what the run writes afterwards.
    const auto onActivity = [self, race, generation](LLMStreamActivity activity) {
        if (race->decided || !self || self->m_runGeneration != generation)
            return;
        switch (activity) {
        case LLMStreamActivity::Connected:
        case LLMStreamActivity::Reasoning:
            if (self->m_state != AgentState::ReceivingModel)
                self->setState(AgentState::ReceivingModel);
            break;
        case LLMStreamActivity::ToolCall:
            if (self->m_state != AgentState::ExecutingTool)
                self->setState(AgentState::RequestingModel);
            break;
        }
    };
    const auto onText = [self, race, generation, messageIndex](const QString& textSoFar) {
        if (race->decided || !self)
            return;
        self->m_ttftGate.observeText(textSoFar);
        const bool meaningful = self->m_ttftGate.hasMeaningfulContent();
        if (self->m_runGeneration != generation)
            return;
        // Stays true until the next call resets it. liveReroute reads it after a failure to learn
        // whether real text had begun.
        if (meaningful)
            self->m_streamHasMeaningfulContent = true;
        self->publishStreamingText(textSoFar, messageIndex);
    };

    // Polls on the main loop; activity never counts as progress, only meaningful text does.
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(watchdogPollMs);
    // Measured on the monotonic clock, so a change of the system time does not move it. A
    // threshold of 8 seconds at 50,000 ms gives a deadline of 58,000 ms. It is set before the
    // stream starts, so connecting counts against it.
    const double deadlineMs = double(Clock::shared()->monotonicMs()) + threshold * 1000.0;
    // The engine is the context object, so the slot is disconnected if the engine is destroyed and
    // never runs with a dangling pointer. The timer itself lives in this frame, which stays
    // suspended until the race is decided.
    QObject::connect(&watchdog, &QTimer::timeout, this,
                     [this, &watchdog, race, requests, deadlineMs, threshold, providerID, model] {
                         if (race->decided || m_ttftGate.hasMeaningfulContent()) {
                             watchdog.stop(); // stands down for the rest of the call
                             return;
                         }
                         if (double(Clock::shared()->monotonicMs()) < deadlineMs)
                             return;
                         watchdog.stop();
                         race->settle(std::nullopt,
                                      std::make_exception_ptr(TTFTTimeoutError(threshold, providerID, model)));
                         requests->cancel();
                     });

    if (!race->decided) {
        try {
            // The scope ties the requests started here to this call's own token, so a timeout can
            // stop them and leave the run's handle untouched.
            QCoro::Task<LLMResponse> call = [&] {
                RequestCancellation::Scope scope(requests);
                return provider->stream(messages, tools, model, onActivity, onText);
            }();
            // The returned task is dropped on purpose: a QCoro task starts at once and runs on
            // without its handle. The result comes back through the race.
            settleWhenDone(race, std::move(call));
        } catch (...) {
            race->settle(std::nullopt, std::current_exception());
        }
        // Starting the stream may already have decided the race, and then there is nothing left to
        // watch.
        if (!race->decided)
            watchdog.start();
    }

    co_await RaceDecided{race.get()};
    // Uses only this frame's own objects, so it may come before the engine test. Without it, a
    // later stop of the run would still call into this finished call, and each round would leave
    // another callback behind.
    handle.token->remove(cancelLink);
    watchdog.stop();
    if (!self)
        throw CancellationError();
    if (race->error)
        std::rethrow_exception(race->error);
    // Timeouts and failures were thrown above, so only successful calls add a sample to the
    // timings that the threshold is asked from.
    if (const std::optional<double> ttft = m_ttftGate.ttftIfAvailable())
        TTFTMetricsStore::shared()->record(providerID, model, *ttft);
    co_return std::move(*race->response);
}

// Keeps the engine's own copy of the streamed text up to date on every report, but passes it to
// the transcript at a limited rate. Text held back is not lost: it goes out with a later report,
// or when runLoop writes the finished answer.
void AgentEngine::publishStreamingText(const QString& text, int index)
{
    if (index < 0 || index >= m_transcript.count())
        return;
    // Reports carry the whole text so far, which only grows. Taking just the new tail keeps this
    // copy from sharing the client's buffer: a shared buffer makes the client's next append copy
    // the whole reply, which turns a long stream quadratic.
    const qsizetype known = m_currentPartialText.size();
    // Its UTF-8 length is kept the same way: measuring the whole text at each copy into the
    // transcript cost a scan of megabytes 30 times a second near the stream limit.
    if (known > 0 && StreamedText::extends(text, m_currentPartialText)) {
        // If "Hel" is known and "Hello" arrives, only "lo" is appended and the UTF-8 count grows
        // by 2.
        const QStringView added = QStringView(text).mid(known);
        m_currentPartialText.append(added);
        m_currentPartialUTF8Count += WireClient::utf8Length(added);
    } else {
        // Text that does not continue the known one starts over. Built from the raw characters to
        // get a buffer of its own, and the -1 makes the next publish replace the transcript's text
        // instead of adding to it.
        m_currentPartialText = QString(text.constData(), text.size());
        m_currentPartialUTF8Count = WireClient::utf8Length(text);
        m_publishedStreamChars = -1;
    }
    const qint64 nowMs = Clock::shared()->monotonicMs();
    // Multiplying avoids a rounded interval: 33 ms gives 990 and is held back, 34 ms gives 1020
    // and passes.
    if (m_lastTranscriptStreamPublishMs != neverPublished
        && (nowMs - m_lastTranscriptStreamPublishMs) * publishesPerSecond < 1000)
        return;
    const qint64 length = m_currentPartialUTF8Count;
    // An unchanged length is taken to mean no new text, so the transcript is not refreshed.
    if (length == m_lastPublishedStreamUTF8Count)
        return;
    m_lastTranscriptStreamPublishMs = nowMs;
    m_lastPublishedStreamUTF8Count = length;
    // The transcript's copy grows by what is new. Handing it the whole text would share a buffer
    // that the next report's append then copies whole: one copy of the reply per refresh, which
    // near the stream limit is most of the window's thread.
    const bool appended = index == m_publishedStreamIndex && m_publishedStreamChars >= 0
        && m_publishedStreamChars <= m_currentPartialText.size()
        && m_transcript.appendText(index, m_publishedStreamChars,
                                   QStringView(m_currentPartialText).mid(m_publishedStreamChars));
    // The tail could not be added, because this is the round's first publish, the text started
    // over, or the transcript refused it, so the whole text is set. If 10 characters were
    // published and 14 are known, the append above passes just the last 4.
    if (!appended)
        m_transcript.setText(index, QString(m_currentPartialText.constData(), m_currentPartialText.size()));
    m_publishedStreamChars = m_currentPartialText.size();
    m_publishedStreamIndex = index;
}
