#pragma once

#include "chat/Attachment.h"
#include "chat/ChatMessage.h"
#include "chat/LLMMessage.h"
#include "chat/LLMProvider.h"
#include "chat/RequestCancellation.h"
#include "chat/ResponseFeedback.h"
#include "chat/SavedConversation.h"
#include "engine/AgentState.h"
#include "engine/TranscriptModel.h"
#include "routing/ContextPlan.h"
#include "routing/RoutingDecision.h"
#include "routing/RoutingFallback.h"
#include "routing/RoutingInput.h"
#include "routing/TTFTProgressGate.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

struct ToolSpec;
struct LLMToolCall;
class BuiltInTools;

// The one object every view observes: it owns the current conversation (the transcript the user
// sees and the model history sent to providers) and runs each request through a provider,
// Vidod Urara routing and the built-in tools. Confined to the main thread.
//
// Runs are identified by a generation counter: a run writes only while its generation is the
// current one, so a stopped or superseded run changes nothing once the counter has moved on.
class AgentEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(TranscriptModel* transcriptModel READ transcriptModel CONSTANT)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString state READ stateRawValue NOTIFY stateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QDateTime statusChangedAt READ statusChangedAt NOTIFY statusMessageChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString liveRerouteNotice READ liveRerouteNoticeText WRITE clearLiveRerouteNoticeText NOTIFY liveRerouteNoticeChanged)
    Q_PROPERTY(bool hasRoutingDecision READ hasRoutingDecision NOTIFY lastRoutingDecisionChanged)
    Q_PROPERTY(QVariantMap fetchedModels READ fetchedModelsMap NOTIFY fetchedModelsChanged)
    Q_PROPERTY(double sessionCostUSD READ sessionCostUSD NOTIFY sessionCostUSDChanged)
    Q_PROPERTY(QString conversationTitle READ conversationTitle WRITE setConversationTitle NOTIFY conversationTitleChanged)
    Q_PROPERTY(QStringList connectedProviderIDs READ connectedProviderIDList NOTIFY connectedProviderIDsChanged)

    // Stored settings: read from the preference store when needed, written there at once.
    Q_PROPERTY(QString activeProviderID READ activeProviderID WRITE setActiveProviderID NOTIFY activeProviderIDChanged)
    Q_PROPERTY(QString activeModelID READ activeModelID WRITE setActiveModelID NOTIFY activeModelIDChanged)
    Q_PROPERTY(bool smartRoutingEnabled READ smartRoutingEnabled WRITE setSmartRoutingEnabled NOTIFY smartRoutingEnabledChanged)
    Q_PROPERTY(QString routingStrategyRaw READ routingStrategyRaw WRITE setRoutingStrategyRaw NOTIFY routingStrategyRawChanged)
    Q_PROPERTY(QString allowListRaw READ allowListRaw WRITE setAllowListRaw NOTIFY allowListRawChanged)
    Q_PROPERTY(QString customBaseURL READ customBaseURL WRITE setCustomBaseURL NOTIFY customBaseURLChanged)
    Q_PROPERTY(QString customModel READ customModel WRITE setCustomModel NOTIFY customModelChanged)
    Q_PROPERTY(bool toolsEnabled READ toolsEnabled WRITE setToolsEnabled NOTIFY toolsEnabledChanged)
    Q_PROPERTY(bool currentTimeToolEnabled READ currentTimeToolEnabled WRITE setCurrentTimeToolEnabled NOTIFY currentTimeToolEnabledChanged)
    Q_PROPERTY(bool calculatorToolEnabled READ calculatorToolEnabled WRITE setCalculatorToolEnabled NOTIFY calculatorToolEnabledChanged)
    Q_PROPERTY(bool webSearchToolEnabled READ webSearchToolEnabled WRITE setWebSearchToolEnabled NOTIFY webSearchToolEnabledChanged)
    Q_PROPERTY(bool urlReaderToolEnabled READ urlReaderToolEnabled WRITE setUrlReaderToolEnabled NOTIFY urlReaderToolEnabledChanged)
    Q_PROPERTY(double storedSpendCapUSD READ storedSpendCapUSD WRITE setStoredSpendCapUSD NOTIFY storedSpendCapUSDChanged)
    Q_PROPERTY(QString selectedModel READ selectedModel NOTIFY selectedModelChanged)

public:
    using ProviderPtr = std::shared_ptr<LLMProvider>;
    using ProviderList = QList<ProviderPtr>;
    // Builds the provider list for the custom endpoint settings; the default is buildProviders().
    using ProviderFactory = std::function<ProviderList(const QString& customBaseURL, const QString& customModel)>;

    // The preference keys of the stored settings.
    struct Keys {
        static inline const QString activeProviderID = QStringLiteral("activeProviderID");
        static inline const QString activeModelID = QStringLiteral("activeModelID");
        static inline const QString smartRoutingEnabled = QStringLiteral("smartRoutingEnabled");
        static inline const QString routingStrategy = QStringLiteral("routingStrategy");
        static inline const QString allowList = QStringLiteral("smartRoutingAllowList");
        static inline const QString customBaseURL = QStringLiteral("customBaseURL");
        static inline const QString customModel = QStringLiteral("customModel");
        static inline const QString toolsEnabled = QStringLiteral("toolsEnabled");
        static inline const QString currentTimeTool = QStringLiteral("tool.currentTime.enabled");
        static inline const QString calculatorTool = QStringLiteral("tool.calculator.enabled");
        static inline const QString webSearchTool = QStringLiteral("tool.webSearch.enabled");
        static inline const QString urlReaderTool = QStringLiteral("tool.urlReader.enabled");
        static inline const QString spendCap = QStringLiteral("spendCapUSD");
    };

    static constexpr int maxRounds = 12;
    static constexpr int visibleOutputLength = 24;
    static constexpr int estimatedCompletionTokens = 400;
    static constexpr int maxAttachments = 8;
    static constexpr qint64 maxAttachmentBytes = 12 * 1024 * 1024;
    static constexpr qint64 maxTotalAttachmentBytes = 32 * 1024 * 1024;

    // `factory` empty: buildProviders(). Start-up warms the credential caches on a worker thread
    // and then fills connectedProviderIDs on the main thread.
    explicit AgentEngine(QObject* parent = nullptr, ProviderFactory factory = {});
    ~AgentEngine() override;

    // The fixed provider list: Anthropic, the ten OpenAI-compatible presets, Gemini, and the
    // custom endpoint when its base URL is an address a request can go to (customEndpointURL).
    static ProviderList buildProviders(const QString& customBaseURL, const QString& customModel);
    // The custom endpoint's address: the stored text without its surrounding blanks, when that
    // reads as an http or https URL with a host; none otherwise (an empty text included). The
    // setting keeps what was typed either way.
    static std::optional<QUrl> customEndpointURL(const QString& customBaseURL);
    static QString systemPrompt(const QStringList& toolNames);
    static double costUSD(const QString& providerID, qint64 prompt, qint64 completion);
    static void recordTokenUsage(const QString& providerID, qint64 prompt, qint64 completion);

    // ---- Published state ----
    TranscriptModel* transcriptModel() { return &m_transcript; }
    const QList<ChatMessage>& transcript() const { return m_transcript.messages(); }
    const QList<LLMMessage>& history() const { return m_history; }
    bool isRunning() const { return m_isRunning; }
    AgentState state() const { return m_state; }
    QString stateRawValue() const { return agentStateRawValue(m_state); }
    QString statusMessage() const { return m_statusMessage; }
    QDateTime statusChangedAt() const { return m_statusChangedAt; }
    std::optional<QString> lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    // Any caller may report a user-facing failure here (the transcript shows it); the engine
    // clears it itself, for example on a new chat.
    void setLastError(const std::optional<QString>& error);
    const std::optional<RoutingDecision>& lastRoutingDecision() const { return m_lastRoutingDecision; }
    bool hasRoutingDecision() const { return m_lastRoutingDecision.has_value(); }
    std::optional<QString> liveRerouteNotice() const { return m_liveRerouteNotice; }
    QString liveRerouteNoticeText() const { return m_liveRerouteNotice.value_or(QString()); }
    void clearLiveRerouteNoticeText(const QString& text); // the chat view clears the notice with ""
    const QHash<QString, QStringList>& fetchedModels() const { return m_fetchedModels; }
    QVariantMap fetchedModelsMap() const;
    double sessionCostUSD() const { return m_sessionCostUSD; }
    QString conversationTitle() const { return m_conversationTitle; }
    void setConversationTitle(const QString& title);
    const QSet<QString>& connectedProviderIDs() const { return m_connectedProviderIDs; }
    QStringList connectedProviderIDList() const;
    QUuid conversationID() const { return m_conversationID; }
    bool titleSummarized() const { return m_titleSummarized; }
    int runGeneration() const { return m_runGeneration; }
    QString currentPartialText() const { return m_currentPartialText; }
    bool streamHasMeaningfulContent() const { return m_streamHasMeaningfulContent; }

    // ---- Stored settings ----
    QString activeProviderID() const;
    void setActiveProviderID(const QString& value);
    QString activeModelID() const;
    void setActiveModelID(const QString& value);
    bool smartRoutingEnabled() const;
    void setSmartRoutingEnabled(bool value);
    QString routingStrategyRaw() const;
    void setRoutingStrategyRaw(const QString& value);
    QString allowListRaw() const;
    void setAllowListRaw(const QString& value);
    // The base URL the user stored, as typed; empty when none was. There is no default address:
    // the key of a private endpoint must never go to a public host because a setting was lost.
    QString customBaseURL() const;
    void setCustomBaseURL(const QString& value);
    QString customModel() const;
    void setCustomModel(const QString& value);
    bool toolsEnabled() const;
    void setToolsEnabled(bool value);
    bool currentTimeToolEnabled() const;
    void setCurrentTimeToolEnabled(bool value);
    bool calculatorToolEnabled() const;
    void setCalculatorToolEnabled(bool value);
    bool webSearchToolEnabled() const;
    void setWebSearchToolEnabled(bool value);
    bool urlReaderToolEnabled() const;
    void setUrlReaderToolEnabled(bool value);
    double storedSpendCapUSD() const;
    void setStoredSpendCapUSD(double value);
    // An OpenAI-compatible public base URL, shown as the base URL field's placeholder; never an
    // address a request goes to.
    static QString defaultCustomBaseURL();
    // Why the stored custom base URL cannot be used: empty when it can, or when none is set.
    QString customBaseURLProblem() const;

    // ---- Providers and models ----
    const ProviderList& availableProviders();
    ProviderList connectableProviders();
    ProviderPtr provider(const QString& id); // from availableProviders, or null
    // The provider of manual requests: the available one with the stored active id, else a new
    // Anthropic provider.
    ProviderPtr activeProvider() { return activeProviderOrDefault(); }
    QString selectedModel();
    QStringList availableModels(const LLMProvider& provider) const;
    Q_INVOKABLE QStringList availableModelsFor(const QString& providerID);
    Q_INVOKABLE void refreshConnectedProviders();
    // nullopt removes the key, a blank text changes nothing; false when the keyring refused.
    bool setProviderAPIKey(const std::optional<QString>& key, const QString& providerID);
    Q_INVOKABLE bool setProviderAPIKeyText(const QString& key, const QString& providerID) { return setProviderAPIKey(key, providerID); }
    Q_INVOKABLE bool removeProviderAPIKey(const QString& providerID) { return setProviderAPIKey(std::nullopt, providerID); }
    // One provider (or all with nullopt), one after another; failures keep the earlier lists.
    QCoro::Task<void> refreshModels(std::optional<QString> providerID);
    Q_INVOKABLE void refreshModelsFor(const QString& providerID); // "" refreshes all
    // refreshModels for one provider, answering with the list this call stored and how the
    // provider answered: no list when the provider was skipped (status 0), could not be reached
    // (status -1, also for a transport failure), answered with an error status, or gave no
    // usable list; an earlier list then stays.
    QCoro::Task<ModelListFetch> refreshProviderModels(QString providerID);

    // ---- Routing input and allow list ----
    RoutingInput makeRoutingInput();
    QSet<QString> allowList() const;
    bool isAllowed(const QString& providerID) const; // an empty allow list admits every id
    Q_INVOKABLE void setProviderAllowed(const QString& providerID, bool allowed);
    // Prompt tokens assumed for a prompt of that many user-perceived characters.
    static qint64 estimatedPromptTokens(qsizetype characters);

    // ---- Tools ----
    QList<ToolSpec> enabledToolSpecs() const;
    QStringList enabledToolNames() const;

    // ---- Requests and conversations ----
    // True when the message joined the transcript and a run started; false when the request was
    // blank, a run is in flight, or the attachments were refused (the reason is in lastError).
    bool send(const QString& text, const QList<Attachment>& attachments = {});
    Q_INVOKABLE void sendText(const QString& text) { send(text); }
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void newChat();
    void load(const SavedConversation& conversation);
    // Written in the background; with `untilWritten`, written before it returns.
    void saveCurrentConversation(bool untilWritten = false);
    void setFeedback(const std::optional<ResponseFeedback>& feedback, const QUuid& messageID);
    void deleteMessage(const QUuid& id);
    void regenerate(const QUuid& assistantID);
    void branch(const QUuid& messageID);
    Q_INVOKABLE void resetTokenStats();

    // Rewrites the system message: enabled tool names (when toolsEnabled), the per-model
    // instructions; nullopt ids mean the active provider and the selected model.
    void ensureSystemPrompt(bool toolsEnabled, const std::optional<QString>& providerID,
                            const std::optional<QString>& modelID);

    // Whether the application is the active one; the application object reports changes.
    bool isAppActive() const { return m_isAppActive; }
    Q_INVOKABLE void setAppActive(bool active);

    // For tests: the run's and the title request's tasks, to await their end.
    bool hasRunTask() const { return m_runTask.has_value(); }
    bool hasTitleTask() const { return m_titleTask.has_value(); }

signals:
    void isRunningChanged();
    void stateChanged();
    void statusMessageChanged();
    void lastErrorChanged();
    void lastRoutingDecisionChanged();
    void liveRerouteNoticeChanged();
    void fetchedModelsChanged();
    void sessionCostUSDChanged();
    void conversationTitleChanged();
    void connectedProviderIDsChanged();
    void tokenStatsChanged();
    void conversationChanged(); // a new, loaded or branched conversation became current

    void activeProviderIDChanged();
    void activeModelIDChanged();
    void smartRoutingEnabledChanged();
    void routingStrategyRawChanged();
    void allowListRawChanged();
    void customBaseURLChanged();
    void customModelChanged();
    void toolsEnabledChanged();
    void currentTimeToolEnabledChanged();
    void calculatorToolEnabledChanged();
    void webSearchToolEnabledChanged();
    void urlReaderToolEnabledChanged();
    void storedSpendCapUSDChanged();
    void selectedModelChanged();

private:
    // The handle of a task in flight: cancelling it marks it and aborts its requests.
    struct TaskHandle {
        RequestCancellation::Token token = RequestCancellation::make();
        bool isCancelled() const { return token->isCancelled(); }
        void cancel() const { token->cancel(); }
    };

    // ---- State helpers (AgentEngine.cpp) ----
    void setState(AgentState state); // runs the state-change step on every assignment
    void setLastRoutingDecision(const std::optional<RoutingDecision>& decision);
    void setLiveRerouteNotice(const std::optional<QString>& notice);
    void setSessionCostUSD(double cost);
    void setConnectedProviderIDs(const QSet<QString>& ids);
    void setFetchedModels(const QString& providerID, const QStringList& models);
    void onPreferenceChanged(const QString& key);
    // One provider's fetch; the stored list, or none when nothing was stored.
    QCoro::Task<ModelListFetch> refreshOne(ProviderPtr target);
    ProviderPtr defaultAnthropicProvider() const;
    ProviderPtr activeProviderOrDefault();
    QString userFacingDescription(const std::exception_ptr& error) const;

    // ---- Sending and the run (AgentEngineRun.cpp) ----
    QCoro::Task<void> runLoop(int generation, TaskHandle handle);
    std::optional<RoutingDecision> routeWithEngine();
    QCoro::Task<LLMResponse> streamComplete(ProviderPtr provider, QString model, QList<ToolSpec> tools,
                                            int messageIndex, int generation, TaskHandle handle,
                                            std::optional<ContextPlan> contextPlan);
    void publishStreamingText(const QString& text, int index);
    void finishRun(int generation); // the end-of-run step
    void startRun(int generation);  // runs runLoop as the engine's run task
    struct RunContext; // one run's provider, model, fallbacks, reply and round
    bool runIsCurrent(const RunContext& run) const;
    bool prepareRun(RunContext& run); // false: the run ended before its first round
    QCoro::Task<bool> executeToolCalls(RunContext& run, QList<LLMToolCall> calls); // false: stopped
    bool liveReroute(RunContext& run, const std::exception_ptr& error);
    void writeReply(const RunContext& run);
    std::shared_ptr<BuiltInTools> builtInTools();

    // ---- Conversations, titles, notifications (AgentEngineConversations.cpp) ----
    void resyncHistoryFromTranscript();
    void scheduleTitleSummarization(const QUuid& conversationID);
    QCoro::Task<void> summarizeConversationTitle(QUuid expectedID, TaskHandle handle);
    void notifyIfBackgrounded();
    SavedConversation makeSavedRecord();

    ProviderFactory m_providerFactory;
    TranscriptModel m_transcript;
    QList<LLMMessage> m_history;
    QList<LLMMessage> m_routedHistory;
    bool m_isRunning = false;
    AgentState m_state = AgentState::Idle;
    QString m_statusMessage;
    QDateTime m_statusChangedAt;
    std::optional<QString> m_lastError;
    std::optional<RoutingDecision> m_lastRoutingDecision;
    std::optional<QString> m_liveRerouteNotice;
    TTFTProgressGate m_ttftGate;
    bool m_streamHasMeaningfulContent = false;
    QHash<QString, QStringList> m_fetchedModels;
    double m_sessionCostUSD = 0;
    QString m_conversationTitle;
    QSet<QString> m_connectedProviderIDs;
    bool m_didWarmCredentials = false;
    std::optional<TaskHandle> m_runTask;
    std::optional<TaskHandle> m_titleTask;
    int m_runGeneration = 0;
    QUuid m_conversationID = QUuid::createUuid();
    bool m_titleSummarized = false;
    QString m_currentPartialText;
    qint64 m_currentPartialUTF8Count = 0;
    qint64 m_lastTranscriptStreamPublishMs = std::numeric_limits<qint64>::min(); // monotonic; min = the distant past
    qint64 m_lastPublishedStreamUTF8Count = -1;
    // How much of m_currentPartialText the transcript's message holds; -1: its text is to be replaced.
    qsizetype m_publishedStreamChars = -1;
    int m_publishedStreamIndex = -1;
    bool m_isAppActive = true;
    bool m_didRequestNotificationAuth = false;
    ProviderList m_cachedProviders;
    std::optional<QString> m_cachedProvidersKey;
    QString m_lastSelectedModel;
    std::shared_ptr<BuiltInTools> m_builtInTools; // created at the first tool call
};
