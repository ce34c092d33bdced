#pragma once

#include "engine/AgentEngine.h"
#include "ui/chat/AttachmentImportFailure.h"
#include "ui/chat/PendingAttachmentsModel.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <optional>
#include <variant>
#include <qqmlintegration.h>

class QIODevice;
class SceneStateStore;

// The chat screen's state and actions: the draft and the files waiting to be sent, the flag of
// every sheet and picker, and the road each request takes (stop a run, ask for a provider, or
// hand the draft to the engine). The header and bottom bar read their words from here.
//
// The draft lives in the scene state store under "chat.draft", so it survives a restart.
// Dictation and read-aloud are not reached directly: the view feeds the recogniser's state in
// (`dictationRecording`, `dictationTranscript`, `dictationCompleted`) and carries out the two
// requests (`stopDictationRequested`, `stopReadAloudRequested`).
class ChatViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    Q_PROPERTY(bool composerFocused READ composerFocused WRITE setComposerFocused NOTIFY composerFocusedChanged)
    Q_PROPERTY(PendingAttachmentsModel* pendingAttachments READ pendingAttachments CONSTANT)

    Q_PROPERTY(bool showSettings READ showSettings WRITE setShowSettings NOTIFY showSettingsChanged)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY showHistoryChanged)
    Q_PROPERTY(bool showModelPicker READ showModelPicker WRITE setShowModelPicker NOTIFY showModelPickerChanged)
    Q_PROPERTY(bool showConnectProvider READ showConnectProvider WRITE setShowConnectProvider NOTIFY showConnectProviderChanged)
    Q_PROPERTY(bool showRouterExplanation READ showRouterExplanation WRITE setShowRouterExplanation NOTIFY showRouterExplanationChanged)
    Q_PROPERTY(bool showTrustCenter READ showTrustCenter WRITE setShowTrustCenter NOTIFY showTrustCenterChanged)
    Q_PROPERTY(bool showPhotoPicker READ showPhotoPicker WRITE setShowPhotoPicker NOTIFY showPhotoPickerChanged)
    Q_PROPERTY(bool showFileImporter READ showFileImporter WRITE setShowFileImporter NOTIFY showFileImporterChanged)
    // The photo picker's selection while it is being imported; empty otherwise.
    Q_PROPERTY(QList<QUrl> photoItems READ photoItems WRITE setPhotoItems NOTIFY photoItemsChanged)

    // Driven by the transcript list.
    Q_PROPERTY(bool isNearBottom READ isNearBottom WRITE setIsNearBottom NOTIFY isNearBottomChanged)
    Q_PROPERTY(bool showJumpToLatest READ showJumpToLatest WRITE setShowJumpToLatest NOTIFY showJumpToLatestChanged)
    Q_PROPERTY(int jumpToLatestToken READ jumpToLatestToken WRITE setJumpToLatestToken NOTIFY jumpToLatestTokenChanged)

    // Inputs from the view.
    Q_PROPERTY(Qt::ApplicationState applicationState READ applicationState WRITE setApplicationState NOTIFY applicationStateChanged)
    Q_PROPERTY(bool dictationRecording READ dictationRecording WRITE setDictationRecording NOTIFY dictationRecordingChanged)
    Q_PROPERTY(QString dictationTranscript READ dictationTranscript WRITE setDictationTranscript NOTIFY dictationTranscriptChanged)
    // A text once recognition has finished; null or undefined while there is none.
    Q_PROPERTY(QVariant dictationCompleted READ dictationCompleted WRITE setDictationCompleted NOTIFY dictationCompletedChanged)

    // Derived from the engine and the flags.
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY chromeChanged)
    Q_PROPERTY(int headerLeadingInset READ headerLeadingInset NOTIFY showHistoryChanged)
    Q_PROPERTY(bool needsProvider READ needsProvider NOTIFY chromeChanged)
    Q_PROPERTY(bool isComposerExpanded READ isComposerExpanded NOTIFY composingChanged)
    Q_PROPERTY(bool isCompactHeight READ isCompactHeight CONSTANT)
    Q_PROPERTY(bool hasRoutingDecision READ hasRoutingDecision NOTIFY chromeChanged)
    Q_PROPERTY(bool showsRouteBanner READ showsRouteBanner NOTIFY chromeChanged)
    Q_PROPERTY(QString routeProviderID READ routeProviderID NOTIFY chromeChanged)
    Q_PROPERTY(QString routeModelName READ routeModelName NOTIFY chromeChanged)
    Q_PROPERTY(QString routeDetail READ routeDetail NOTIFY chromeChanged)
    Q_PROPERTY(QString routeAccessibilityLabel READ routeAccessibilityLabel NOTIFY chromeChanged)
    Q_PROPERTY(bool showsLiveRerouteNotice READ showsLiveRerouteNotice NOTIFY chromeChanged)
    Q_PROPERTY(QString liveRerouteNotice READ liveRerouteNotice NOTIFY chromeChanged)
    Q_PROPERTY(QVariantList starters READ starters CONSTANT)

public:
    static inline const QString draftKey = QStringLiteral("chat.draft");
    static constexpr int closedDrawerHeaderInset = 58;

    // Where text handed over by other programs comes from, and the click feedback; both are
    // seams for tests. The defaults read the share inbox and play the platform's pattern.
    using ShareDraftSource = std::function<std::optional<QString>()>;
    using HapticAction = std::function<void()>;

    explicit ChatViewModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);
    void setShareDraftSource(ShareDraftSource source) { m_shareDraftSource = std::move(source); }
    void setGenericHaptic(HapticAction action) { m_genericHaptic = std::move(action); }

    QString draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool composerFocused() const { return m_composerFocused; }
    void setComposerFocused(bool focused);
    PendingAttachmentsModel* pendingAttachments() { return &m_attachments; }

    bool showSettings() const { return m_showSettings; }
    void setShowSettings(bool value);
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool value);
    bool showModelPicker() const { return m_showModelPicker; }
    void setShowModelPicker(bool value);
    bool showConnectProvider() const { return m_showConnectProvider; }
    void setShowConnectProvider(bool value);
    bool showRouterExplanation() const { return m_showRouterExplanation; }
    void setShowRouterExplanation(bool value); // shown with a decision: one explanation opening counted
    bool showTrustCenter() const { return m_showTrustCenter; }
    void setShowTrustCenter(bool value);
    bool showPhotoPicker() const { return m_showPhotoPicker; }
    void setShowPhotoPicker(bool value);
    bool showFileImporter() const { return m_showFileImporter; }
    void setShowFileImporter(bool value);

    bool isNearBottom() const { return m_isNearBottom; }
    void setIsNearBottom(bool value);
    bool showJumpToLatest() const { return m_showJumpToLatest; }
    void setShowJumpToLatest(bool value);
    int jumpToLatestToken() const { return m_jumpToLatestToken; }
    void setJumpToLatestToken(int value);

    Qt::ApplicationState applicationState() const { return m_applicationState.value_or(Qt::ApplicationInactive); }
    void setApplicationState(Qt::ApplicationState state); // becoming active takes in a share draft
    bool dictationRecording() const { return m_dictationRecording; }
    void setDictationRecording(bool recording);
    QString dictationTranscript() const { return m_dictationTranscript; }
    void setDictationTranscript(const QString& transcript);
    QVariant dictationCompleted() const { return m_dictationCompleted; }
    void setDictationCompleted(const QVariant& completed);

    QString headerTitle() const;
    int headerLeadingInset() const { return m_showHistory ? 0 : closedDrawerHeaderInset; }
    bool needsProvider() const;
    bool isComposerExpanded() const;
    bool isCompactHeight() const { return false; } // a desktop window has no size class
    bool hasRoutingDecision() const;
    bool showsRouteBanner() const;
    QString routeProviderID() const;
    QString routeModelName() const;
    QString routeDetail() const;
    QString routeAccessibilityLabel() const;
    bool showsLiveRerouteNotice() const;
    QString liveRerouteNotice() const;
    QVariantList starters() const;

    // Actions.
    Q_INVOKABLE void send();
    Q_INVOKABLE void startNewConversation();
    Q_INVOKABLE void goHome();
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void closeHistory(); // the sidebar's close
    Q_INVOKABLE void transcriptTapped();
    Q_INVOKABLE void ingestShareDraftIfNeeded();
    Q_INVOKABLE void shown(); // the screen's first appearance
    Q_INVOKABLE void useStarter(const QString& prompt);
    Q_INVOKABLE void requestConnect(); // the composer asks for a provider
    Q_INVOKABLE void dismissLiveRerouteNotice();
    // The route explanation's three requests; the explanation is closed around each.
    Q_INVOKABLE void explanationChangeModel();
    Q_INVOKABLE void explanationOpenTrust();
    Q_INVOKABLE void explanationAvoidModel();

    // ---- Attachment intake (ChatViewModelAttachments.cpp) ----
    // Picked photos are decoded, turned upright, shrunk and re-encoded; picked files are read as
    // they are and typed by their name. Every refusal goes to the engine's last error. Reading,
    // decoding and encoding run on the thread pool, one item after another; the selection, the
    // pending list and the error change only on the main thread. Two imports may overlap: each
    // checks the limits against the pending list as it stands, and the engine checks again when
    // sending.
    static constexpr int maxPhotosPerSelection = 5;
    static constexpr int maxPhotoSide = 4096;
    static constexpr int photoJPEGQuality = 90; // compression factor 0.9
    // Admits a 100-megapixel photo at four bytes a pixel, whatever its format.
    static constexpr int photoDecodeLimitMB = 400;

    // What became of one picked photo: not delivered at all (skipped without a word), or
    // delivered and then converted or not.
    struct PickedPhoto {
        bool delivered = false;
        std::optional<Attachment> attachment;
    };
    using ImportResult = std::variant<Attachment, AttachmentImportFailure>;
    // The work run on the pool for each item; seams for tests, the defaults are the statics below.
    using PhotoLoader = std::function<PickedPhoto(const QUrl& url, int index)>;
    using FileReader = std::function<ImportResult(const QUrl& url)>;
    void setPhotoLoader(PhotoLoader loader) { m_photoLoader = std::move(loader); }
    void setFileReader(FileReader reader) { m_fileReader = std::move(reader); }

    QList<QUrl> photoItems() const { return m_photoItems; }
    // Keeps the first five of a larger selection; a changed, non-empty selection starts an import.
    void setPhotoItems(const QList<QUrl>& items);
    QCoro::Task<> loadPhotos(QList<QUrl> items);
    static PickedPhoto loadPickedPhoto(const QUrl& url, int index);
    // Decodes the main image upright, at most 4096 pixels on its longest side, and encodes it as
    // "photo-<index>.png" when it has an alpha channel, else "photo-<index>.jpg"; nothing when the
    // data is not a picture this machine can decode or the picture is too large to decode.
    static std::optional<Attachment> normalizedPhotoAttachment(QIODevice* device, int index);

    Q_INVOKABLE void handleFileImport(const QList<QUrl>& urls);
    void handleFileImportFailure(const QString& description); // the importer's own error
    QCoro::Task<> loadFiles(QList<QUrl> urls);
    static ImportResult readImportedAttachment(const QUrl& url);
    // The checks and typing of one file read from `source`, whose recorded size may be wrong or
    // unknown: at most one byte past the limit is read.
    static ImportResult importedAttachment(const QString& name, QIODevice& source, std::optional<qint64> recordedSize);

signals:
    void engineChanged();
    void draftChanged();
    void composerFocusedChanged();
    void showSettingsChanged();
    void showHistoryChanged();
    void showModelPickerChanged();
    void showConnectProviderChanged();
    void showRouterExplanationChanged();
    void showTrustCenterChanged();
    void showPhotoPickerChanged();
    void showFileImporterChanged();
    void isNearBottomChanged();
    void showJumpToLatestChanged();
    void jumpToLatestTokenChanged();
    void applicationStateChanged();
    void dictationRecordingChanged();
    void dictationTranscriptChanged();
    void dictationCompletedChanged();
    void chromeChanged();
    void composingChanged();
    void photoItemsChanged();

    // Requests the view carries out on the speech services.
    void stopDictationRequested();
    void stopReadAloudRequested();

private:
    void setFlag(bool& field, bool value, void (ChatViewModel::*notify)());
    void stopDictationIfRecording();
    void settleHistory(bool open);
    void clearComposer();
    qint64 pendingBytes() const;
    void reportAttachmentError(const QString& text);

    QPointer<AgentEngine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    ShareDraftSource m_shareDraftSource;
    HapticAction m_genericHaptic;
    SceneStateStore* m_sceneState = nullptr;

    QString m_draft;
    bool m_composerFocused = false;
    PendingAttachmentsModel m_attachments;
    bool m_showSettings = false;
    bool m_showHistory = false;
    bool m_showModelPicker = false;
    bool m_showConnectProvider = false;
    bool m_showRouterExplanation = false;
    bool m_showTrustCenter = false;
    bool m_showPhotoPicker = false;
    bool m_showFileImporter = false;
    bool m_isNearBottom = true;
    bool m_showJumpToLatest = false;
    int m_jumpToLatestToken = 0;
    std::optional<Qt::ApplicationState> m_applicationState; // unset until the view first reports
    bool m_dictationRecording = false;
    QString m_dictationTranscript;
    QVariant m_dictationCompleted;
    bool m_wasShown = false;

    QList<QUrl> m_photoItems;
    PhotoLoader m_photoLoader = &ChatViewModel::loadPickedPhoto;
    FileReader m_fileReader = &ChatViewModel::readImportedAttachment;
};
