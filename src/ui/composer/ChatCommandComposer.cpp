/*
 * Gathers the composer's state from the engine, dictation, draft, focus, attachments and theme,
 * and turns it into what the view shows. Each source's signals are funnelled into derivedChanged,
 * which also triggers heightsChanged, so the view rereads values that are computed on demand.
 * Handlers pass the facts on to the presentation controller, but only after appear() has run;
 * until then changes are just stored and announced. User operations play a haptic, adjust focus or
 * dictation and emit requests; sending and connecting are left to whoever listens.
 */
#include "ui/composer/ChatCommandComposer.h"

#include "engine/AgentEngine.h"
#include "platform/Haptics.h"
#include "ui/composer/ComposerStyle.h"
#include "ui/composer/ThumbnailImageProvider.h"
#include "ui/kit/QuorTheme.h"
#include "ui/models/ModelRecentsStore.h"
#include "ui/models/ProviderReadiness.h"

#include <QQmlEngine>
#include <algorithm>

namespace {
// Nobody awaits it: the session decides what each of two quick toggles does.
QCoro::Task<> runToggle(QPointer<DictationService> dictation, QString seed)
{
    // Both parameters are taken by value, so the coroutine keeps its own copies after
    // toggleDictation() has returned; the QPointer reads null if the service is gone by then.
    if (dictation)
        co_await dictation->toggle(std::move(seed));
}

ComposerActivity activityFor(const ChatCommandComposer::Inputs& in, bool draftIsEmpty)
{
    // Recording outranks the engine: dictating during a streaming reply shows Recording, not
    // Streaming.
    if (in.recording)
        return ComposerActivity::Recording;
    switch (in.engineState) {
    case AgentState::Preparing:
        return ComposerActivity::Preparing;
    case AgentState::RequestingModel:
        return ComposerActivity::Thinking;
    case AgentState::ReceivingModel:
        return ComposerActivity::Streaming;
    case AgentState::ExecutingTool:
        return ComposerActivity::Tool;
    case AgentState::Idle:
    case AgentState::Completed:
    case AgentState::Failed:
    case AgentState::Cancelled:
        break;
    }
    // Reached with the engine at rest, finished, failed or cancelled. A draft with text counts as
    // Focused even when the editor has no focus.
    return in.focused || !draftIsEmpty ? ComposerActivity::Focused : ComposerActivity::Idle;
}
}

bool ChatCommandComposer::isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Works from the snapshot alone, apart from the provider check, so each combination of inputs can
// be tried without an engine or a dictation service.
ChatCommandComposer::Derived ChatCommandComposer::derive(const Inputs& in)
{
    Derived d;
    const bool unavailable = in.state == ComposerPresentationState::Unavailable;
    d.draftIsEmpty = isBlank(in.draft);
    d.composerActive = !d.draftIsEmpty || in.attachmentCount > 0;
    // Attachments don't hide the voice control: a blank draft with one photo gives both
    // showsVoiceControl and canSendOrStop.
    d.showsVoiceControl = d.draftIsEmpty && !in.running && !unavailable;
    // A run in flight enables the button even with nothing typed, because it then stops the run.
    d.canSendOrStop = !unavailable && (in.running || d.composerActive);
    // With smart routing on, the active provider need not be connected.
    d.modelReady = in.smartRoutingEnabled || ProviderReadiness::isConnected(in.activeProviderID, in.connectedProviderIDs);
    d.activity = activityFor(in, d.draftIsEmpty);
    return d;
}

ChatCommandComposer::ChatCommandComposer(QObject* parent)
    : QObject(parent)
{
    connect(&m_presentation, &ComposerPresentationController::stateChanged, this, &ChatCommandComposer::derivedChanged);
    for (auto signal : {&ComposerPresentationController::stateChanged, &ComposerPresentationController::measuredTextHeightChanged,
                        &ComposerPresentationController::measuredLineHeightChanged, &ComposerPresentationController::flagsChanged})
        connect(&m_presentation, signal, this, &ChatCommandComposer::heightsChanged);
    // The heights depend on whether there are attachments, and attachment changes arrive only as
    // derivedChanged.
    connect(this, &ChatCommandComposer::derivedChanged, this, &ChatCommandComposer::heightsChanged);
    connect(this, &ChatCommandComposer::availableHeightChanged, this, &ChatCommandComposer::heightsChanged);
    QuorTheme* theme = QuorTheme::shared();
    // labelColor() reads the theme directly, so a theme change has to be announced as a derived
    // change here.
    connect(theme, &QuorTheme::darkChanged, this, &ChatCommandComposer::derivedChanged);
    connect(theme, &QuorRoleColors::composerForegroundChanged, this, &ChatCommandComposer::derivedChanged);
}

ChatCommandComposer::~ChatCommandComposer()
{
    // QObject's own destructor would cut these connections only after this class's members are
    // destroyed; cutting them here keeps a late signal from reaching handlers that use those
    // members.
    for (const auto& c : std::as_const(m_engineConnections))
        disconnect(c);
    for (const auto& c : std::as_const(m_dictationConnections))
        disconnect(c);
    for (const auto& c : std::as_const(m_attachmentConnections))
        disconnect(c);
}

// ---- Inputs ----

void ChatCommandComposer::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    // Only the stored connections are cut, so other links between the two objects stay. The list
    // must be emptied before the new engine's connections go in.
    for (const auto& c : std::as_const(m_engineConnections))
        disconnect(c);
    m_engineConnections.clear();
    m_engine = engine;
    if (engine) {
        m_engineConnections = {
            connect(engine, &AgentEngine::isRunningChanged, this, &ChatCommandComposer::onRunningChanged),
            connect(engine, &AgentEngine::connectedProviderIDsChanged, this, &ChatCommandComposer::onConnectedProvidersChanged),
        };
        for (auto signal : {&AgentEngine::stateChanged, &AgentEngine::sessionCostUSDChanged, &AgentEngine::storedSpendCapUSDChanged,
                            &AgentEngine::smartRoutingEnabledChanged, &AgentEngine::activeProviderIDChanged,
                            &AgentEngine::selectedModelChanged})
            m_engineConnections.append(connect(engine, signal, this, &ChatCommandComposer::derivedChanged));
    }
    emit engineChanged();
    emit derivedChanged();
    // Before appear() there is nothing to sync; its first sync reads whatever engine is set by
    // then.
    if (m_shown)
        syncPresentation();
}

void ChatCommandComposer::setDictation(DictationService* dictation)
{
    if (m_dictation == dictation)
        return;
    for (const auto& c : std::as_const(m_dictationConnections))
        disconnect(c);
    m_dictationConnections.clear();
    m_dictation = dictation;
    if (dictation) {
        m_dictationConnections = {
            connect(dictation, &DictationService::isRecordingChanged, this, &ChatCommandComposer::onRecordingChanged),
            connect(dictation, &DictationService::lastErrorChanged, this, &ChatCommandComposer::derivedChanged),
        };
    }
    emit dictationChanged();
    emit derivedChanged();
    if (m_shown)
        syncPresentation();
}

void ChatCommandComposer::setDraft(const QString& draft)
{
    if (m_draft == draft)
        return;
    // Taken before the assignment: onDraftChanged() needs the old blankness to tell whether it
    // flipped.
    const bool wasBlank = isBlank(m_draft);
    m_draft = draft;
    emit draftChanged();
    emit derivedChanged();
    onDraftChanged(wasBlank);
}

void ChatCommandComposer::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    emit focusedChanged();
    emit derivedChanged();
    // Runs after the signals, and may take the focus back when no provider is connected.
    onFocusChanged();
}

void ChatCommandComposer::setPendingAttachments(QAbstractItemModel* model)
{
    if (m_attachments == model)
        return;
    for (const auto& c : std::as_const(m_attachmentConnections))
        disconnect(c);
    m_attachmentConnections.clear();
    m_attachments = model;
    if (model) {
        m_attachmentConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, &ChatCommandComposer::derivedChanged),
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ChatCommandComposer::derivedChanged),
            connect(model, &QAbstractItemModel::modelReset, this, &ChatCommandComposer::derivedChanged),
        };
    }
    emit pendingAttachmentsChanged();
    emit derivedChanged();
}

void ChatCommandComposer::setAvailableHeight(double height)
{
    if (m_availableHeight == height)
        return;
    m_availableHeight = height;
    emit availableHeightChanged();
}

void ChatCommandComposer::setModelRecents(ModelRecentsStore* store)
{
    if (m_modelRecents == store)
        return;
    m_modelRecents = store;
    emit modelRecentsChanged();
}

// ---- Derived values ----

ChatCommandComposer::Inputs ChatCommandComposer::inputs() const
{
    // Without an engine, the engine fields keep the defaults of Inputs.
    Inputs in;
    in.draft = m_draft;
    in.attachmentCount = attachmentCount();
    in.state = m_presentation.state();
    in.recording = isRecording();
    in.focused = m_focused;
    if (m_engine) {
        in.running = m_engine->isRunning();
        in.engineState = m_engine->state();
        in.smartRoutingEnabled = m_engine->smartRoutingEnabled();
        in.activeProviderID = m_engine->activeProviderID();
        in.connectedProviderIDs = m_engine->connectedProviderIDs();
    }
    return in;
}

QColor ChatCommandComposer::labelColor() const
{
    const QuorTheme* theme = QuorTheme::shared();
    return ComposerStyle::labelColor(theme->composerForeground(), theme->dark());
}

bool ChatCommandComposer::toolsSupported() const
{
    if (!m_engine)
        return false;
    const AgentEngine::ProviderPtr provider = m_engine->activeProvider();
    // Tool support is asked for the selected model, so the answer can change with the model while
    // the provider stays the same.
    return provider && provider->capabilities(m_engine->selectedModel()).supportsTools;
}

bool ChatCommandComposer::isRunning() const
{
    return m_engine && m_engine->isRunning();
}

bool ChatCommandComposer::isRecording() const
{
    return m_dictation && m_dictation->isRecording();
}

bool ChatCommandComposer::isExpanded() const
{
    const ComposerPresentationState state = m_presentation.state();
    return state == ComposerPresentationState::Focused || state == ComposerPresentationState::Expanded;
}

int ChatCommandComposer::attachmentCount() const
{
    return m_attachments ? m_attachments->rowCount() : 0;
}

double ChatCommandComposer::sessionCostUSD() const
{
    return m_engine ? m_engine->sessionCostUSD() : 0;
}

double ChatCommandComposer::spendCapUSD() const
{
    return m_engine ? m_engine->storedSpendCapUSD() : 0;
}

QString ChatCommandComposer::dictationError() const
{
    return m_dictation ? m_dictation->lastError() : QString();
}

bool ChatCommandComposer::hasConnectedProvider() const
{
    return m_engine && !m_engine->connectedProviderIDs().isEmpty();
}

double ChatCommandComposer::room() const
{
    // At least 1, so the height calculations get a positive room even while the available height
    // is still 0.
    return std::max(1.0, m_availableHeight);
}

double ChatCommandComposer::resolvedHeight() const
{
    return m_presentation.resolvedHeight(attachmentCount() > 0, room(), isLandscape());
}

double ChatCommandComposer::editorHeight() const
{
    return m_presentation.editorHeight(room(), attachmentCount() > 0, isLandscape());
}

// ---- Change handlers ----

void ChatCommandComposer::componentComplete()
{
    ThumbnailImageProvider::installInto(qmlEngine(this));
    appear();
}

void ChatCommandComposer::appear()
{
    // Only the first call counts, whether it comes from componentComplete() or from elsewhere.
    if (m_shown)
        return;
    m_shown = true;
    syncPresentation();
}

void ChatCommandComposer::syncPresentation()
{
    m_presentation.sync(hasConnectedProvider(), m_focused, isRunning(), isRecording(), isBlank(m_draft));
}

void ChatCommandComposer::onFocusChanged()
{
    if (!m_shown)
        return;
    // The flag is cleared directly, since setFocused(false) would enter this handler again and
    // sync. Listeners see focusedChanged twice, first with true and then with false.
    if (m_focused && !hasConnectedProvider()) {
        // Focus without a provider bounces and asks for one instead.
        m_focused = false;
        emit focusedChanged();
        emit derivedChanged();
        emit connectRequested();
        return;
    }
    syncPresentation();
}

void ChatCommandComposer::onRunningChanged()
{
    emit derivedChanged();
    if (m_shown)
        syncPresentation();
}

void ChatCommandComposer::onConnectedProvidersChanged()
{
    emit derivedChanged();
    if (!m_shown)
        return;
    // Losing the last provider drops focus and ends dictation. The sync below is still needed,
    // because setFocused(false) does nothing when there was no focus.
    if (!hasConnectedProvider()) {
        setFocused(false);
        stopDictation();
    }
    syncPresentation();
}

void ChatCommandComposer::onRecordingChanged()
{
    emit derivedChanged();
    if (!m_shown)
        return;
    // Keeps the draft as it stood when recording began, for cancelRecording() to restore. The end
    // of a recording leaves the seed alone.
    if (isRecording() && m_recordingSeed != m_draft) {
        m_recordingSeed = m_draft;
        emit recordingSeedChanged();
    }
    syncPresentation();
}

void ChatCommandComposer::onDraftChanged(bool wasBlank)
{
    if (!m_shown)
        return;
    // The controller is told only whether the draft is blank, so going from "a" to "ab" needs no
    // sync, while going from "" to "a" does.
    if (wasBlank != isBlank(m_draft))
        syncPresentation();
    // A draft emptied while m_fingerprint holds text is taken as the send going through. The test
    // is for an empty draft, not a blank one, so leftover spaces don't count. Clearing the
    // fingerprint makes this happen once per send.
    if (m_draft.isEmpty() && !m_fingerprint.isEmpty()) {
        m_presentation.didSend(m_focused);
        m_fingerprint.clear();
        emit hapticTicksChanged();
    }
}

void ChatCommandComposer::stopDictation()
{
    if (m_dictation && m_dictation->isRecording())
        m_dictation->stop();
}

// ---- Operations ----

void ChatCommandComposer::handlePrimaryAction()
{
    // With the composer unavailable, the button asks for a connection and leaves haptics,
    // dictation and the draft alone.
    if (isUnavailable()) {
        emit connectRequested();
        return;
    }
    // Stop and send share sendRequested; the running state read here decides only the haptic and
    // whether a fingerprint is taken.
    if (isRunning()) {
        ++m_stopHapticTick;
        Haptics::shared()->perform(Haptics::Pattern::RigidImpact, 0.75);
    } else {
        ++m_sendHapticTick;
        Haptics::shared()->perform(Haptics::Pattern::SolidImpact, 0.7);
        // Must be set before sendRequested goes out: a directly connected listener may clear the
        // draft during the emit, and onDraftChanged() would then find no fingerprint.
        m_fingerprint = m_draft;
    }
    emit hapticTicksChanged();
    stopDictation();
    emit sendRequested();
}

void ChatCommandComposer::toggleDictation()
{
    ++m_micHapticTick;
    Haptics::shared()->perform(Haptics::Pattern::SoftImpact, 0.55);
    emit hapticTicksChanged();
    // The current draft goes along as the seed. The returned task is dropped, so this call doesn't
    // wait for the toggle to finish.
    runToggle(m_dictation, m_draft);
}

void ChatCommandComposer::tapCard()
{
    if (isUnavailable()) {
        emit connectRequested();
        return;
    }
    // A tap during recording doesn't move the focus, so it can't pull the card out of its
    // recording state.
    if (m_presentation.state() != ComposerPresentationState::Recording && !m_focused)
        setFocused(true);
}

void ChatCommandComposer::hideKeyboard()
{
    setFocused(false);
}

void ChatCommandComposer::cancelRecording()
{
    if (m_dictation)
        m_dictation->stop();
    // With "Buy" typed before recording and "Buy milk" in the draft now, the draft goes back to
    // "Buy".
    setDraft(m_recordingSeed);
    setFocused(false);
}

void ChatCommandComposer::confirmRecording()
{
    if (m_dictation)
        m_dictation->stop();
    // Unlike a cancel, the dictated draft stays, and focus returns to the editor for further
    // typing.
    setFocused(true);
}

void ChatCommandComposer::noteAttachChoice()
{
    ++m_attachHapticTick;
    Haptics::shared()->perform(Haptics::Pattern::Selection);
    emit hapticTicksChanged();
}

void ChatCommandComposer::noteModelChoice()
{
    ++m_modelHapticTick;
    Haptics::shared()->perform(Haptics::Pattern::Selection);
    emit hapticTicksChanged();
}

void ChatCommandComposer::removeAttachment(const QString& id)
{
    if (!m_attachments)
        return;
    // The chat screen's model removes by id itself; any other model is asked row by row.
    const QMetaObject* meta = m_attachments->metaObject();
    // The lookup finds only methods known to the meta-object, such as slots and Q_INVOKABLE ones,
    // and only with exactly this signature.
    if (meta->indexOfMethod("remove(QString)") >= 0) {
        // Starts true so that the first call is made; the loop then repeats until the model
        // returns false, which takes out duplicates of the id too.
        bool removed = true;
        while (removed)
            QMetaObject::invokeMethod(m_attachments, "remove", Q_RETURN_ARG(bool, removed), Q_ARG(QString, id));
        return;
    }
    const int idRole = m_attachments->roleNames().key(QByteArrayLiteral("id"), -1);
    // Runs from the last row up, so a removal doesn't shift the rows still to be checked: taking
    // out row 3 of 5 leaves rows 0 to 2 in place.
    for (int row = m_attachments->rowCount() - 1; row >= 0; --row) {
        if (m_attachments->index(row, 0).data(idRole).toString() == id)
            m_attachments->removeRow(row);
    }
}
