#pragma once

#include "engine/AgentEngine.h"
#include "engine/AgentState.h"
#include "ui/composer/ComposerActivity.h"
#include "ui/composer/ComposerPresentationController.h"
#include "ui/composer/ComposerPresentationState.h"
#include "ui/composer/DictationService.h"
#include "ui/models/ModelRecentsStore.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The message composer under the transcript: it shows the draft, the pending attachments and
// the session cost, sends or stops a run, dictates, and keeps its presentation controller in step
// with the engine, the dictation session and the editor focus.
//
// `draft` and `focused` are two-way with the chat screen: the composer writes them (a cancelled
// recording restores the draft, a bounce drops the focus) and the screen writes them back. The
// change handlers run only once the composer is shown (`appear()`, called by QML when the
// component completes), never for the initial values. The chat screen's callbacks are the five
// request signals; one nobody connects does nothing.
class ChatCommandComposer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(DictationService* dictation READ dictation WRITE setDictation NOTIFY dictationChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
    Q_PROPERTY(QAbstractItemModel* pendingAttachments READ pendingAttachments WRITE setPendingAttachments NOTIFY pendingAttachmentsChanged)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY availableHeightChanged)
    Q_PROPERTY(ModelRecentsStore* modelRecents READ modelRecents WRITE setModelRecents NOTIFY modelRecentsChanged)
    Q_PROPERTY(ComposerPresentationController* presentation READ presentation CONSTANT)

    // Derived values, re-read on every change of an input.
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY derivedChanged)
    Q_PROPERTY(bool draftIsEmpty READ draftIsEmpty NOTIFY derivedChanged)
    Q_PROPERTY(bool composerActive READ composerActive NOTIFY derivedChanged)
    Q_PROPERTY(bool showsVoiceControl READ showsVoiceControl NOTIFY derivedChanged)
    Q_PROPERTY(bool canSendOrStop READ canSendOrStop NOTIFY derivedChanged)
    Q_PROPERTY(bool modelReady READ modelReady NOTIFY derivedChanged)
    Q_PROPERTY(bool toolsSupported READ toolsSupported NOTIFY derivedChanged)
    Q_PROPERTY(bool isLandscape READ isLandscape CONSTANT)
    Q_PROPERTY(ComposerActivityNamespace::ComposerActivity composerActivity READ composerActivity NOTIFY derivedChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY derivedChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY derivedChanged)
    Q_PROPERTY(bool isUnavailable READ isUnavailable NOTIFY derivedChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY derivedChanged)
    Q_PROPERTY(int attachmentCount READ attachmentCount NOTIFY derivedChanged)
    Q_PROPERTY(double sessionCostUSD READ sessionCostUSD NOTIFY derivedChanged)
    Q_PROPERTY(double spendCapUSD READ spendCapUSD NOTIFY derivedChanged)
    Q_PROPERTY(QString dictationError READ dictationError NOTIFY derivedChanged)
    // The card's and the editor's heights for the current state and measurements.
    Q_PROPERTY(double resolvedHeight READ resolvedHeight NOTIFY heightsChanged)
    Q_PROPERTY(double editorHeight READ editorHeight NOTIFY heightsChanged)

    Q_PROPERTY(int sendHapticTick READ sendHapticTick NOTIFY hapticTicksChanged)
    Q_PROPERTY(int stopHapticTick READ stopHapticTick NOTIFY hapticTicksChanged)
    Q_PROPERTY(int micHapticTick READ micHapticTick NOTIFY hapticTicksChanged)
    Q_PROPERTY(int attachHapticTick READ attachHapticTick NOTIFY hapticTicksChanged)
    Q_PROPERTY(int modelHapticTick READ modelHapticTick NOTIFY hapticTicksChanged)
    Q_PROPERTY(QString lastSentDraftFingerprint READ lastSentDraftFingerprint NOTIFY hapticTicksChanged)
    Q_PROPERTY(QString recordingSeed READ recordingSeed NOTIFY recordingSeedChanged)

public:
    // Everything the derived values are computed from.
    struct Inputs {
        QString draft;
        int attachmentCount = 0;
        bool running = false;
        AgentState engineState = AgentState::Idle;
        ComposerPresentationState state = ComposerPresentationState::Collapsed;
        bool smartRoutingEnabled = false;
        QString activeProviderID;
        QSet<QString> connectedProviderIDs;
        bool recording = false;
        bool focused = false;
    };
    struct Derived {
        bool draftIsEmpty = true;
        bool composerActive = false;
        bool showsVoiceControl = false;
        bool canSendOrStop = false;
        bool modelReady = false;
        ComposerActivity activity = ComposerActivity::Idle;
        bool operator==(const Derived&) const = default;
    };
    static Derived derive(const Inputs& inputs);
    static bool isBlank(const QString& text);

    explicit ChatCommandComposer(QObject* parent = nullptr);
    ~ChatCommandComposer() override;

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);
    DictationService* dictation() const { return m_dictation; }
    void setDictation(DictationService* dictation);
    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    QAbstractItemModel* pendingAttachments() const { return m_attachments; }
    void setPendingAttachments(QAbstractItemModel* model);
    double availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(double height);
    ModelRecentsStore* modelRecents() const { return m_modelRecents; }
    void setModelRecents(ModelRecentsStore* store);
    ComposerPresentationController* presentation() { return &m_presentation; }

    QColor labelColor() const;
    bool draftIsEmpty() const { return derived().draftIsEmpty; }
    bool composerActive() const { return derived().composerActive; }
    bool showsVoiceControl() const { return derived().showsVoiceControl; }
    bool canSendOrStop() const { return derived().canSendOrStop; }
    bool modelReady() const { return derived().modelReady; }
    bool toolsSupported() const;
    bool isLandscape() const { return false; } // a desktop window reports no vertical size class
    ComposerActivity composerActivity() const { return derived().activity; }
    bool isRunning() const;
    bool isRecording() const;
    bool isUnavailable() const { return m_presentation.state() == ComposerPresentationState::Unavailable; }
    bool isExpanded() const;
    int attachmentCount() const;
    double sessionCostUSD() const;
    double spendCapUSD() const;
    QString dictationError() const;
    // `availableHeight` reaches the height functions as at least 1.
    double resolvedHeight() const;
    double editorHeight() const;

    int sendHapticTick() const { return m_sendHapticTick; }
    int stopHapticTick() const { return m_stopHapticTick; }
    int micHapticTick() const { return m_micHapticTick; }
    int attachHapticTick() const { return m_attachHapticTick; }
    int modelHapticTick() const { return m_modelHapticTick; }
    QString lastSentDraftFingerprint() const { return m_fingerprint; }
    QString recordingSeed() const { return m_recordingSeed; }

    void classBegin() override {}
    void componentComplete() override;

    // The composer is shown: the state rule runs once and the change handlers start listening.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void handlePrimaryAction();
    Q_INVOKABLE void toggleDictation();
    Q_INVOKABLE void tapCard();
    Q_INVOKABLE void hideKeyboard();
    Q_INVOKABLE void cancelRecording();
    Q_INVOKABLE void confirmRecording();
    Q_INVOKABLE void syncPresentation();
    // The editor's own edits, taken without replacing the screen's bindings of the two values.
    Q_INVOKABLE void editDraft(const QString& text) { setDraft(text); }
    Q_INVOKABLE void editFocus(bool focused) { setFocused(focused); }
    // The attach and model menus' choices, each one selection feedback.
    Q_INVOKABLE void noteAttachChoice();
    Q_INVOKABLE void noteModelChoice();
    // Removes every pending attachment with this id; the others keep their order.
    Q_INVOKABLE void removeAttachment(const QString& id);

signals:
    void engineChanged();
    void dictationChanged();
    void draftChanged();
    void focusedChanged();
    void pendingAttachmentsChanged();
    void availableHeightChanged();
    void modelRecentsChanged();
    void derivedChanged();
    void heightsChanged();
    void hapticTicksChanged();
    void recordingSeedChanged();

    void attachPhotoRequested();
    void attachFileRequested();
    void modelPickerRequested();
    void sendRequested();
    void connectRequested();

private:
    Inputs inputs() const;
    Derived derived() const { return derive(inputs()); }
    bool hasConnectedProvider() const;
    double room() const;

    void onFocusChanged();
    void onRunningChanged();
    void onConnectedProvidersChanged();
    void onRecordingChanged();
    void onDraftChanged(bool wasBlank);
    void stopDictation();

    ComposerPresentationController m_presentation;
    QPointer<AgentEngine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    QPointer<DictationService> m_dictation;
    QList<QMetaObject::Connection> m_dictationConnections;
    QPointer<QAbstractItemModel> m_attachments;
    QList<QMetaObject::Connection> m_attachmentConnections;
    QPointer<ModelRecentsStore> m_modelRecents;
    QString m_draft;
    bool m_focused = false;
    double m_availableHeight = 0;
    bool m_shown = false;

    int m_sendHapticTick = 0;
    int m_stopHapticTick = 0;
    int m_micHapticTick = 0;
    int m_attachHapticTick = 0;
    int m_modelHapticTick = 0;
    QString m_fingerprint;
    QString m_recordingSeed;
};
