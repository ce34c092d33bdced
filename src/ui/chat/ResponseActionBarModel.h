#pragma once

#include "chat/ChatMessage.h"
#include "engine/AgentEngine.h"
#include "ui/composer/ReadAloudService.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <qqmlintegration.h>

// The actions under one finished reply: rate, listen, share and the more menu, the three sheets
// they open, and the reveal a moment after the bar appears. It stores nothing of its own: each
// action calls the engine, the read-aloud service or the clipboard. The reply is the engine's
// transcript message with `messageId`, re-read whenever the transcript changes, so a new
// rating reaches the icon at once.
//
// The haptic of an action plays when its tick advances: selection for rating and share, a soft
// impact (0.45) for listen. Nothing else advances a tick.
class ResponseActionBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString messageId READ messageId WRITE setMessageId NOTIFY messageChanged)
    // The installed read-aloud service when the bar is made; none: no listen control.
    Q_PROPERTY(ReadAloudService* speech READ speech WRITE setSpeech NOTIFY speechChanged)

    Q_PROPERTY(QString text READ text NOTIFY messageChanged)
    Q_PROPERTY(QString feedback READ feedback NOTIFY messageChanged) // "good", "bad", "reported" or ""
    Q_PROPERTY(QString ratingIcon READ ratingIcon NOTIFY messageChanged)
    Q_PROPERTY(bool ratingActive READ ratingActive NOTIFY messageChanged)
    Q_PROPERTY(Tint ratingTint READ ratingTint NOTIFY messageChanged)
    Q_PROPERTY(QString ratingValue READ ratingValue NOTIFY messageChanged)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY runningChanged)

    Q_PROPERTY(bool canListen READ canListen NOTIFY speechChanged)
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY speechStateChanged)
    Q_PROPERTY(bool includeCodeBlocks READ includeCodeBlocks NOTIFY speechStateChanged)

    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)
    Q_PROPERTY(bool showDetails READ showDetails WRITE setShowDetails NOTIFY showDetailsChanged)
    Q_PROPERTY(bool showSelectText READ showSelectText WRITE setShowSelectText NOTIFY showSelectTextChanged)
    Q_PROPERTY(bool showShareSheet READ showShareSheet WRITE setShowShareSheet NOTIFY showShareSheetChanged)
    Q_PROPERTY(int feedbackTick READ feedbackTick NOTIFY feedbackTickChanged)
    Q_PROPERTY(int listenTick READ listenTick NOTIFY listenTickChanged)
    Q_PROPERTY(int shareTick READ shareTick NOTIFY shareTickChanged)

    // The share sheet's entries: {kind: "text", text} first, then {kind: "image", width,
    // height} for each image attachment that decodes, in order.
    Q_PROPERTY(QVariantList shareEntries READ shareEntries NOTIFY messageChanged)
    // The details sheet's two sections as rows of {label, value}.
    Q_PROPERTY(QVariantList detailsResponse READ detailsResponse NOTIFY messageChanged)
    Q_PROPERTY(QVariantList detailsModel READ detailsModel NOTIFY detailsModelChanged)

public:
    enum class Tint { None, Ok, Danger };
    Q_ENUM(Tint)
    enum class SpeechRate { Slow, Default, Fast };
    Q_ENUM(SpeechRate)

    static constexpr int revealDelayMs = 140;

    explicit ResponseActionBarModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);
    QString messageId() const { return m_messageId; }
    void setMessageId(const QString& id);
    ReadAloudService* speech() const { return m_speech; }
    void setSpeech(ReadAloudService* speech);

    const ChatMessage& message() const { return m_message; }
    QString text() const { return m_message.text; }
    QString feedback() const;
    QString ratingIcon() const;
    bool ratingActive() const { return m_message.feedback.has_value(); }
    Tint ratingTint() const;
    QString ratingValue() const;
    bool isRunning() const { return m_engine && m_engine->isRunning(); }
    // Only where a voice can speak: without one a press would end at once, silently.
    bool canListen() const { return m_speech && m_speech->hasVoice(); }
    bool isSpeaking() const { return m_speech && m_speech->isSpeaking(m_messageId); }
    bool includeCodeBlocks() const { return m_speech && m_speech->includeCodeBlocks(); }

    bool revealed() const { return m_revealed; }
    bool showDetails() const { return m_showDetails; }
    void setShowDetails(bool show);
    bool showSelectText() const { return m_showSelectText; }
    void setShowSelectText(bool show);
    bool showShareSheet() const { return m_showShareSheet; }
    void setShowShareSheet(bool show);
    int feedbackTick() const { return m_feedbackTick; }
    int listenTick() const { return m_listenTick; }
    int shareTick() const { return m_shareTick; }

    // The redacted text, then every image attachment that decodes, in order.
    QList<QVariant> shareItems() const;
    QVariantList shareEntries() const;
    QVariantList detailsResponse() const;
    QVariantList detailsModel() const;

    // The bar came on screen: reveal it after revealDelayMs, at once under Reduce Motion. A bar
    // destroyed before then never reveals.
    Q_INVOKABLE void appear(bool reduceMotion);

    // Rating menu (and the more menu's "Report"): "good", "bad" or "reported".
    Q_INVOKABLE void rate(const QString& feedback);
    Q_INVOKABLE void clearFeedback();
    // The listen button's primary action.
    Q_INVOKABLE void listen();
    // The listen context menu.
    Q_INVOKABLE void togglePlayback();
    Q_INVOKABLE void restart();
    Q_INVOKABLE void toggleCodeBlocks();
    Q_INVOKABLE void setSpeechRate(ResponseActionBarModel::SpeechRate rate);
    Q_INVOKABLE void share();
    // The more menu.
    Q_INVOKABLE void copyResponse();
    Q_INVOKABLE void selectText() { setShowSelectText(true); }
    Q_INVOKABLE void regenerate();
    Q_INVOKABLE void continueResponse();
    Q_INVOKABLE void createBranch();
    Q_INVOKABLE void viewDetails() { setShowDetails(true); }
    Q_INVOKABLE void deleteResponse();
    // The share sheet's targets for entry `index` of shareEntries.
    Q_INVOKABLE void copyShareEntry(int index);
    // False when the file could not be written; the engine's lastError then says why.
    Q_INVOKABLE bool saveShareEntry(int index, const QUrl& file);
    // A file name to offer for entry `index`.
    Q_INVOKABLE QString suggestedFileName(int index) const;

signals:
    void engineChanged();
    void messageChanged();
    void speechChanged();
    void speechStateChanged();
    void runningChanged();
    void revealedChanged();
    void showDetailsChanged();
    void showSelectTextChanged();
    void showShareSheetChanged();
    void feedbackTickChanged();
    void listenTickChanged();
    void shareTickChanged();
    void detailsModelChanged();

private:
    void reload();
    void setFeedback(const std::optional<ResponseFeedback>& feedback);
    void advanceFeedbackTick();
    QList<QImage> shareImages() const;

    QPointer<AgentEngine> m_engine;
    QPointer<ReadAloudService> m_speech;
    QList<QMetaObject::Connection> m_engineConnections;
    QList<QMetaObject::Connection> m_speechConnections;
    QString m_messageId;
    ChatMessage m_message;
    QTimer m_reveal;
    bool m_revealed = false;
    bool m_showDetails = false;
    bool m_showSelectText = false;
    bool m_showShareSheet = false;
    int m_feedbackTick = 0;
    int m_listenTick = 0;
    int m_shareTick = 0;
};
