/*
 * Keeps the state of the chat screen and carries out its actions, between the view and the agent
 * engine. Setters ignore an unchanged value, store a new one and then emit, so a listener that
 * writes the same value back ends the loop. Dictation, shared text and starters all reach the
 * composer through setDraft, which also saves the text. Engine changes are gathered into
 * chromeChanged, on which the derived header and route values depend. An engine may be absent, and
 * the derived values then fall back to defaults.
 */
#include "ui/chat/ChatViewModel.h"

#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
#include "ui/chat/WorkspaceMotion.h"
#include "platform/SceneStateStore.h"
#include "platform/ShareDraftInbox.h"
#include "routing/RoutingObservationStore.h"
#include "routing/RoutingPreferenceStore.h"
#include "ui/chat/ChatHeaderTitle.h"
#include "ui/chat/EmptyChatStarter.h"
#include "ui/models/RouteBannerText.h"

// The draft is restored through m_sceneState, so that member must be declared before m_draft. The
// share source and the haptic are held as callables, and their users check them for being empty.
ChatViewModel::ChatViewModel(QObject* parent)
    : QObject(parent)
    , m_shareDraftSource(&ShareDraftInbox::consume)
    , m_genericHaptic([] { Haptics::shared()->perform(Haptics::Pattern::Generic); })
    , m_sceneState(SceneStateStore::shared())
    , m_draft(m_sceneState->string(draftKey))
{
    connect(&m_attachments, &PendingAttachmentsModel::countChanged, this, &ChatViewModel::composingChanged);
}

void ChatViewModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    // The links to the previous engine are cut first, otherwise its later signals would still
    // refresh this screen. Only the stored connections are removed, so others between the two
    // objects survive.
    for (const QMetaObject::Connection& connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
    m_engine = engine;
    if (engine) {
        const auto chrome = [this] { emit chromeChanged(); };
        m_engineConnections = {
            connect(engine->transcriptModel(), &TranscriptModel::countChanged, this, chrome),
            connect(engine, &AgentEngine::conversationTitleChanged, this, chrome),
            connect(engine, &AgentEngine::connectedProviderIDsChanged, this, chrome),
            connect(engine, &AgentEngine::lastRoutingDecisionChanged, this, chrome),
            connect(engine, &AgentEngine::smartRoutingEnabledChanged, this, chrome),
            connect(engine, &AgentEngine::liveRerouteNoticeChanged, this, chrome),
        };
    }
    // Emitted last, when the new engine is in place and linked, and also when it is null, so that
    // the values derived from the old engine are read again.
    emit engineChanged();
    emit chromeChanged();
}

// ---------------------------------------------------------------------------------------------
// State

void ChatViewModel::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    m_draft = draft;
    // Saved on each change, so the text is there for the next constructor. Clearing the composer
    // passes here too and saves an empty draft.
    m_sceneState->setString(draftKey, draft);
    emit draftChanged();
    emit composingChanged();
}

void ChatViewModel::setComposerFocused(bool focused)
{
    if (m_composerFocused == focused)
        return;
    m_composerFocused = focused;
    emit composerFocusedChanged();
    emit composingChanged();
}

// Common body of the plain on/off setters. `notify` is the member signal to emit, and it runs
// after the field has changed, so listeners read the new value.
void ChatViewModel::setFlag(bool& field, bool value, void (ChatViewModel::*notify)())
{
    if (field == value)
        return;
    field = value;
    emit(this->*notify)();
}

void ChatViewModel::setShowSettings(bool value) { setFlag(m_showSettings, value, &ChatViewModel::showSettingsChanged); }
void ChatViewModel::setShowHistory(bool value) { setFlag(m_showHistory, value, &ChatViewModel::showHistoryChanged); }
void ChatViewModel::setShowModelPicker(bool value)
{
    setFlag(m_showModelPicker, value, &ChatViewModel::showModelPickerChanged);
}
void ChatViewModel::setShowConnectProvider(bool value)
{
    setFlag(m_showConnectProvider, value, &ChatViewModel::showConnectProviderChanged);
}
void ChatViewModel::setShowRouterExplanation(bool value)
{
    // setFlag would ignore a repeat as well, but it does not report that. Without this test,
    // setting true twice would record two openings of the explanation.
    if (m_showRouterExplanation == value)
        return;
    setFlag(m_showRouterExplanation, value, &ChatViewModel::showRouterExplanationChanged);
    if (value && hasRoutingDecision())
        RoutingObservationStore::shared()->recordExplainOpen();
}
void ChatViewModel::setShowTrustCenter(bool value)
{
    setFlag(m_showTrustCenter, value, &ChatViewModel::showTrustCenterChanged);
}
void ChatViewModel::setShowPhotoPicker(bool value)
{
    setFlag(m_showPhotoPicker, value, &ChatViewModel::showPhotoPickerChanged);
}
void ChatViewModel::setShowFileImporter(bool value)
{
    setFlag(m_showFileImporter, value, &ChatViewModel::showFileImporterChanged);
}
void ChatViewModel::setIsNearBottom(bool value) { setFlag(m_isNearBottom, value, &ChatViewModel::isNearBottomChanged); }
void ChatViewModel::setShowJumpToLatest(bool value)
{
    setFlag(m_showJumpToLatest, value, &ChatViewModel::showJumpToLatestChanged);
}
void ChatViewModel::setJumpToLatestToken(int value)
{
    if (m_jumpToLatestToken == value)
        return;
    m_jumpToLatestToken = value;
    emit jumpToLatestTokenChanged();
}

void ChatViewModel::setApplicationState(Qt::ApplicationState state)
{
    if (m_applicationState == state)
        return;
    // Before the first report the optional is empty and differs from every state, so that report
    // passes the test above and is recognised here.
    const bool first = !m_applicationState.has_value();
    m_applicationState = state;
    emit applicationStateChanged();
    // The first report is the state the view starts in, not a return to the application.
    if (!first && state == Qt::ApplicationActive)
        ingestShareDraftIfNeeded();
}

// ---------------------------------------------------------------------------------------------
// Dictation hand-off

void ChatViewModel::setDictationRecording(bool recording)
{
    if (m_dictationRecording == recording)
        return;
    m_dictationRecording = recording;
    emit dictationRecordingChanged();
    // Read-aloud is asked to stop when a recording starts, not when it ends.
    if (recording)
        emit stopReadAloudRequested();
}

void ChatViewModel::setDictationTranscript(const QString& transcript)
{
    if (m_dictationTranscript == transcript)
        return;
    m_dictationTranscript = transcript;
    emit dictationTranscriptChanged();
    // A transcript replaces the whole draft, but only during recording. One that arrives
    // afterwards is stored and announced without touching text the user may have edited.
    if (m_dictationRecording)
        setDraft(transcript);
}

void ChatViewModel::setDictationCompleted(const QVariant& completed)
{
    // Invalid and null both become an invalid QVariant, which marks "no result" and leaves the
    // draft alone. It also resets the comparison below: "hello", null, "hello" fills the draft
    // twice, whereas two "hello" in a row fill it once.
    const QVariant value = completed.isValid() && !completed.isNull() ? QVariant(completed.toString()) : QVariant();
    if (m_dictationCompleted == value)
        return;
    m_dictationCompleted = value;
    emit dictationCompletedChanged();
    if (value.isValid())
        setDraft(value.toString());
}

void ChatViewModel::stopDictationIfRecording()
{
    // This asks for a stop and leaves m_dictationRecording as it is; the flag follows when
    // setDictationRecording is called.
    if (m_dictationRecording)
        emit stopDictationRequested();
}

// ---------------------------------------------------------------------------------------------
// Derived

QString ChatViewModel::headerTitle() const
{
    if (!m_engine)
        return ChatHeaderTitle::brandName;
    return ChatHeaderTitle::text(m_engine->transcript().isEmpty(), m_engine->conversationTitle());
}

bool ChatViewModel::needsProvider() const { return !m_engine || m_engine->connectedProviderIDs().isEmpty(); }

bool ChatViewModel::isComposerExpanded() const
{
    // A draft of blanks alone does not expand the composer. Each of the three inputs announces its
    // change through composingChanged, and a further condition would have to do the same.
    return m_composerFocused || !m_draft.trimmed().isEmpty() || !m_attachments.isEmpty();
}

// True implies that an engine is set. The route getters below rely on this and use m_engine
// without a test of their own, so hasRoutingDecision must stay ahead of those uses.
bool ChatViewModel::hasRoutingDecision() const { return m_engine && m_engine->hasRoutingDecision(); }

bool ChatViewModel::showsRouteBanner() const
{
    return !isCompactHeight() && hasRoutingDecision() && m_engine->smartRoutingEnabled();
}

QString ChatViewModel::routeProviderID() const
{
    return hasRoutingDecision() ? m_engine->lastRoutingDecision()->providerID : QString();
}

QString ChatViewModel::routeModelName() const
{
    return hasRoutingDecision() ? RouteBannerText::modelName(*m_engine->lastRoutingDecision()) : QString();
}

QString ChatViewModel::routeDetail() const
{
    return hasRoutingDecision() ? RouteBannerText::detailLine(*m_engine->lastRoutingDecision()) : QString();
}

QString ChatViewModel::routeAccessibilityLabel() const
{
    return hasRoutingDecision() ? RouteBannerText::accessibilityLabel(*m_engine->lastRoutingDecision()) : QString();
}

bool ChatViewModel::showsLiveRerouteNotice() const
{
    return !isCompactHeight() && m_engine && m_engine->liveRerouteNotice().has_value();
}

QString ChatViewModel::liveRerouteNotice() const { return m_engine ? m_engine->liveRerouteNoticeText() : QString(); }

QVariantList ChatViewModel::starters() const
{
    QVariantList list;
    for (const EmptyChatStarter& starter : EmptyChatStarter::defaults())
        list.append(QVariant::fromValue(starter));
    return list;
}

// ---------------------------------------------------------------------------------------------
// Actions

void ChatViewModel::clearComposer()
{
    setDraft(QString());
    m_attachments.clear();
}

// One action for the send button, with the order of tests deciding its meaning. During a run it
// cancels and sends nothing; with no provider connected it opens the connect screen; otherwise the
// message goes to the engine.
void ChatViewModel::send()
{
    if (!m_engine)
        return;
    if (m_engine->isRunning()) {
        m_engine->cancel();
        return;
    }
    if (m_engine->connectedProviderIDs().isEmpty()) {
        setShowConnectProvider(true);
        return;
    }
    // With smart routing on, the active provider is not examined here. With it off, the active one
    // must be usable itself, as another connected provider would not be chosen in its place.
    if (!m_engine->smartRoutingEnabled()) {
        // Providers on this computer need no key; any other must be connected.
        const QString active = m_engine->activeProviderID();
        if (!active.startsWith(QLatin1String("apple")) && !m_engine->connectedProviderIDs().contains(active)) {
            setShowConnectProvider(true);
            return;
        }
    }
    // The composer empties only once the engine has taken the message, so a refusal (too many
    // or too large files, a blocked type) leaves the text and the files to fix and resend.
    if (m_engine->send(m_draft, m_attachments.attachments()))
        clearComposer();
}

void ChatViewModel::startNewConversation()
{
    setComposerFocused(false);
    stopDictationIfRecording();
    if (m_engine)
        m_engine->newChat();
    // Runs without an engine too, so the text and the files are dropped either way.
    clearComposer();
}

void ChatViewModel::settleHistory(bool open)
{
    // Passes the current state, the setter and the wanted state. The setter goes through
    // setShowHistory, so showHistoryChanged is emitted for a real change.
    WorkspaceMotion::settle(m_showHistory, [this](bool value) { setShowHistory(value); }, open);
}

void ChatViewModel::goHome()
{
    startNewConversation();
    if (m_showHistory)
        settleHistory(false);
}

void ChatViewModel::toggleHistory()
{
    setComposerFocused(false);
    stopDictationIfRecording();
    // The target is the opposite of the state at the time of the call.
    settleHistory(!m_showHistory);
}

void ChatViewModel::closeHistory() { settleHistory(false); }

void ChatViewModel::transcriptTapped()
{
    setComposerFocused(false);
    stopDictationIfRecording();
}

void ChatViewModel::ingestShareDraftIfNeeded()
{
    // An empty source or an empty answer leaves the draft and the focus alone.
    const std::optional<QString> shared = m_shareDraftSource ? m_shareDraftSource() : std::nullopt;
    if (!shared)
        return;
    // Shared text never overwrites a started draft: "abc" and "xyz" become "abc", a blank line and
    // "xyz". A draft of blanks alone is replaced.
    setDraft(m_draft.trimmed().isEmpty() ? *shared : m_draft + QStringLiteral("\n\n") + *shared);
    setComposerFocused(true);
}

void ChatViewModel::shown()
{
    if (m_wasShown)
        return;
    // Set before the draft is taken in, so a repeated call does nothing. Later shared drafts are
    // picked up by setApplicationState when the application becomes active again.
    m_wasShown = true;
    ingestShareDraftIfNeeded();
}

void ChatViewModel::useStarter(const QString& prompt)
{
    if (m_genericHaptic)
        m_genericHaptic();
    // The prompt replaces the current draft and is not sent, so the user can still edit it.
    setDraft(prompt);
    setComposerFocused(true);
}

void ChatViewModel::requestConnect()
{
    setComposerFocused(false);
    setShowConnectProvider(true);
}

void ChatViewModel::dismissLiveRerouteNotice()
{
    if (m_engine)
        m_engine->clearLiveRerouteNoticeText(QString());
}

void ChatViewModel::explanationChangeModel()
{
    // Closed before the next screen opens, so the two flags are never true together during this
    // step. explanationOpenTrust keeps the same order.
    setShowRouterExplanation(false);
    setShowModelPicker(true);
}

void ChatViewModel::explanationOpenTrust()
{
    setShowRouterExplanation(false);
    setShowTrustCenter(true);
}

void ChatViewModel::explanationAvoidModel()
{
    // The explanation may be open without a decision, or the decision may be gone by now. Nothing
    // is stored then, but the explanation still closes.
    if (hasRoutingDecision()) {
        const RoutingDecision& decision = *m_engine->lastRoutingDecision();
        RoutingPreferenceStore::shared()->avoidModel(decision.providerID, decision.modelID);
        RoutingObservationStore::shared()->recordAvoidModel();
    }
    setShowRouterExplanation(false);
}
