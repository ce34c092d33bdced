/*
 * Keeps a copy of one transcript message and sends the actions taken on it to the engine, the
 * read-aloud service or the clipboard. Setting the engine or the message id ends in reload, which
 * finds the message and refreshes the copy that the getters and actions work from. A rating is
 * written to the engine first and shows once reload reads it back. Speech state is not copied: it
 * is asked of the service, whose signals are passed on as the bar's own. Sharing rests on one
 * list, text at index 0 and images after it, which the copy and save targets index into.
 */
#include "ui/chat/ResponseActionBarModel.h"

#include "engine/SecretRedactor.h"
#include "platform/Haptics.h"
#include "ui/chat/ReplyClipboard.h"
#include "ui/chat/ResponseDetails.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSaveFile>

ResponseActionBarModel::ResponseActionBarModel(QObject* parent)
    : QObject(parent)
{
    m_reveal.setSingleShot(true);
    m_reveal.setInterval(revealDelayMs);
    // Nothing sets m_revealed back to false, so a bar is revealed at most once.
    connect(&m_reveal, &QTimer::timeout, this, [this] {
        m_revealed = true;
        emit revealedChanged();
    });
    // Going through the setter makes the signal connections as well as storing the pointer.
    setSpeech(ReadAloudService::shared());
}

void ResponseActionBarModel::setEngine(AgentEngine* engine)
{
    if (engine == m_engine)
        return;
    // Some of these connections have the transcript model as sender, so disconnecting from the
    // engine alone would leave the old transcript still calling reload.
    for (const auto& connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
    m_engine = engine;
    if (engine) {
        TranscriptModel* transcript = engine->transcriptModel();
        m_engineConnections << connect(transcript, &TranscriptModel::modelReset, this, &ResponseActionBarModel::reload);
        m_engineConnections << connect(transcript, &TranscriptModel::dataChanged, this, &ResponseActionBarModel::reload);
        m_engineConnections << connect(transcript, &TranscriptModel::rowsRemoved, this, &ResponseActionBarModel::reload);
        m_engineConnections << connect(engine, &AgentEngine::isRunningChanged, this, &ResponseActionBarModel::runningChanged);
        // Each of these announces a change to something the model rows may be built from; all lead
        // to one signal, so the details are read again whichever comes.
        for (auto signal : {&AgentEngine::activeProviderIDChanged, &AgentEngine::activeModelIDChanged,
                            &AgentEngine::selectedModelChanged, &AgentEngine::lastRoutingDecisionChanged,
                            &AgentEngine::fetchedModelsChanged, &AgentEngine::customBaseURLChanged,
                            &AgentEngine::customModelChanged})
            m_engineConnections << connect(engine, signal, this, &ResponseActionBarModel::detailsModelChanged);
    }
    emit engineChanged();
    emit runningChanged();
    emit detailsModelChanged();
    // With a null engine this returns at once, so the bar goes on showing the last message it
    // copied.
    reload();
}

void ResponseActionBarModel::setMessageId(const QString& id)
{
    if (id == m_messageId)
        return;
    m_messageId = id;
    reload();
    // isSpeaking compares against m_messageId, so its answer can change here although the service
    // itself has emitted nothing.
    emit speechStateChanged();
}

void ResponseActionBarModel::setSpeech(ReadAloudService* speech)
{
    if (speech == m_speech)
        return;
    for (const auto& connection : std::as_const(m_speechConnections))
        disconnect(connection);
    m_speechConnections.clear();
    m_speech = speech;
    if (speech) {
        m_speechConnections << connect(speech, &ReadAloudService::speakingMessageIDChanged, this, &ResponseActionBarModel::speechStateChanged);
        m_speechConnections << connect(speech, &ReadAloudService::includeCodeBlocksChanged, this, &ResponseActionBarModel::speechStateChanged);
        // QPointer is already null when destroyed is emitted, so canListen reads false when QML
        // asks again.
        m_speechConnections << connect(speech, &QObject::destroyed, this, &ResponseActionBarModel::speechChanged);
    }
    emit speechChanged();
    emit speechStateChanged();
}

void ResponseActionBarModel::reload()
{
    if (!m_engine)
        return;
    const QUuid id(m_messageId);
    for (const ChatMessage& message : m_engine->transcript()) {
        if (message.id == id) {
            // The transcript signals also fire for other rows. Leaving here when text, feedback,
            // id and attachment count all match keeps those changes from making every property of
            // this bar be read again.
            if (message.text == m_message.text && message.feedback == m_message.feedback && message.id == m_message.id &&
                message.attachments.size() == m_message.attachments.size())
                return;
            m_message = message;
            emit messageChanged();
            return;
        }
    }
    // Gone from the transcript: the bar keeps the copy it had until its row goes too.
}

QString ResponseActionBarModel::feedback() const { return m_message.feedback ? rawValue(*m_message.feedback) : QString(); }

QString ResponseActionBarModel::ratingIcon() const
{
    if (!m_message.feedback)
        return QStringLiteral("checkmark");
    // Whatever is not Good takes the cross, so Reported looks like Bad here and in the tint;
    // ratingValue gives it words of its own.
    return *m_message.feedback == ResponseFeedback::Good ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill");
}

ResponseActionBarModel::Tint ResponseActionBarModel::ratingTint() const
{
    if (!m_message.feedback)
        return Tint::None;
    return *m_message.feedback == ResponseFeedback::Good ? Tint::Ok : Tint::Danger;
}

QString ResponseActionBarModel::ratingValue() const
{
    if (!m_message.feedback)
        return QStringLiteral("No rating");
    switch (*m_message.feedback) {
    case ResponseFeedback::Good: return QStringLiteral("Marked good");
    case ResponseFeedback::Bad: return QStringLiteral("Marked bad");
    case ResponseFeedback::Reported: return QStringLiteral("Reported");
    }
    // Reached only by a value that has no case above.
    return QStringLiteral("No rating");
}

// Like the other two sheet setters, it emits only on a real change, so a QML binding that writes
// the same value back causes no further signal.
void ResponseActionBarModel::setShowDetails(bool show)
{
    if (show == m_showDetails)
        return;
    m_showDetails = show;
    emit showDetailsChanged();
}

void ResponseActionBarModel::setShowSelectText(bool show)
{
    if (show == m_showSelectText)
        return;
    m_showSelectText = show;
    emit showSelectTextChanged();
}

void ResponseActionBarModel::setShowShareSheet(bool show)
{
    if (show == m_showShareSheet)
        return;
    m_showShareSheet = show;
    emit showShareSheetChanged();
}

QList<QImage> ResponseActionBarModel::shareImages() const
{
    QList<QImage> images;
    for (const Attachment& attachment : m_message.attachments) {
        if (!attachment.mimeType.startsWith(QLatin1String("image/")))
            continue;
        QImage image = QImage::fromData(attachment.data);
        // Data that does not decode is dropped and leaves no gap. A PDF, a broken PNG and a good
        // JPEG yield one image, which becomes share index 1, not 3.
        if (!image.isNull())
            images.append(std::move(image));
    }
    return images;
}

QList<QVariant> ResponseActionBarModel::shareItems() const
{
    // The text goes in even when it is empty, so index 0 is the text in every case and images
    // start at 1.
    QList<QVariant> items{SecretRedactor::redact(m_message.text)};
    for (const QImage& image : shareImages())
        items.append(image);
    return items;
}

QVariantList ResponseActionBarModel::shareEntries() const
{
    QVariantList entries;
    for (const QVariant& item : shareItems()) {
        // The stored type decides the kind. QML gets only an image's size; the pixels stay here
        // and are fetched again by index when an entry is copied or saved.
        if (item.typeId() == QMetaType::QImage) {
            const QImage image = item.value<QImage>();
            entries.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("image")},
                                       {QStringLiteral("width"), image.width()},
                                       {QStringLiteral("height"), image.height()}});
        } else {
            entries.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")}, {QStringLiteral("text"), item.toString()}});
        }
    }
    return entries;
}

QVariantList ResponseActionBarModel::detailsResponse() const { return ResponseDetails::responseRows(m_message); }

QVariantList ResponseActionBarModel::detailsModel() const
{
    return m_engine ? ResponseDetails::modelRows(*m_engine) : QVariantList();
}

void ResponseActionBarModel::appear(bool reduceMotion)
{
    // Starting a running QTimer restarts it, so without this check a repeated call would keep
    // putting the reveal off.
    if (m_revealed || m_reveal.isActive())
        return;
    if (reduceMotion) {
        m_revealed = true;
        emit revealedChanged();
        return;
    }
    m_reveal.start();
}

void ResponseActionBarModel::setFeedback(const std::optional<ResponseFeedback>& feedback)
{
    // m_message is left alone; the new rating reaches it through reload.
    if (m_engine)
        m_engine->setFeedback(feedback, m_message.id);
}

void ResponseActionBarModel::advanceFeedbackTick()
{
    // A counter rather than a flag: rating twice in a row is two changes, where a flag already set
    // would show none.
    ++m_feedbackTick;
    emit feedbackTickChanged();
    Haptics::shared()->perform(Haptics::Pattern::Selection);
}

void ResponseActionBarModel::rate(const QString& feedback)
{
    const std::optional<ResponseFeedback> value = responseFeedbackFromRawValue(feedback);
    // An unknown name stops here, before the tick and its haptic.
    if (!value)
        return;
    setFeedback(value);
    advanceFeedbackTick();
}

// Skips advanceFeedbackTick, so removing a rating is silent.
void ResponseActionBarModel::clearFeedback() { setFeedback(std::nullopt); }

void ResponseActionBarModel::listen()
{
    if (!m_speech)
        return;
    ++m_listenTick;
    emit listenTickChanged();
    Haptics::shared()->perform(Haptics::Pattern::SoftImpact, 0.45);
    m_speech->toggle(m_messageId, m_message.text);
}

// The same toggle as listen, but without the tick and the haptic.
void ResponseActionBarModel::togglePlayback()
{
    if (m_speech)
        m_speech->toggle(m_messageId, m_message.text);
}

void ResponseActionBarModel::restart()
{
    if (!m_speech)
        return;
    // The current reading is stopped and its id cleared first, so speak is called with no message
    // marked as being read, even when it was this one.
    m_speech->stopSpeaking();
    m_speech->setSpeakingMessageID(QString());
    m_speech->speak(m_messageId, m_message.text);
}

void ResponseActionBarModel::toggleCodeBlocks()
{
    if (m_speech)
        m_speech->setIncludeCodeBlocks(!m_speech->includeCodeBlocks());
}

void ResponseActionBarModel::setSpeechRate(SpeechRate rate)
{
    if (!m_speech)
        return;
    // The factor applies to the default rate, not the current one, so choosing Fast twice does not
    // add up. With a default of 0.5, Slow gives 0.375 and Fast 0.625.
    const float factor = rate == SpeechRate::Slow ? 0.75f : rate == SpeechRate::Fast ? 1.25f : 1.0f;
    m_speech->setRate(m_speech->defaultRate() * factor);
}

void ResponseActionBarModel::share()
{
    ++m_shareTick;
    emit shareTickChanged();
    Haptics::shared()->perform(Haptics::Pattern::Selection);
    // If the sheet is already open this changes nothing, though the tick and haptic have still
    // happened.
    setShowShareSheet(true);
}

void ResponseActionBarModel::copyResponse() { ReplyClipboard::copyRedacted(m_message.text); }

void ResponseActionBarModel::regenerate()
{
    if (m_engine)
        m_engine->regenerate(m_message.id);
}

void ResponseActionBarModel::continueResponse()
{
    // An ordinary message with fixed text; unlike regenerate and branch, it carries no id of this
    // reply.
    if (m_engine)
        m_engine->send(QStringLiteral("continue"), {});
}

void ResponseActionBarModel::createBranch()
{
    if (m_engine)
        m_engine->branch(m_message.id);
}

// Speech is stopped only when this reply is the one being read; a reading of another reply goes
// on.
void ResponseActionBarModel::deleteResponse()
{
    // The voice stops before the reply it reads goes away.
    if (m_speech && m_speech->isSpeaking(m_messageId)) {
        m_speech->stopSpeaking();
        m_speech->setSpeakingMessageID(QString());
    }
    if (m_engine)
        m_engine->deleteMessage(m_message.id);
}

void ResponseActionBarModel::copyShareEntry(int index)
{
    const QList<QVariant> items = shareItems();
    // The list is rebuilt on each call, so the index is checked against the reply as it is now.
    if (index < 0 || index >= items.size())
        return;
    if (index == 0) {
        ReplyClipboard::copyRedacted(m_message.text);
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(items.at(index).value<QImage>());
}

// The index doubles as the image number because the text holds 0: index 2 gives "Response image
// 2.png".
QString ResponseActionBarModel::suggestedFileName(int index) const
{
    return index == 0 ? QStringLiteral("Response.txt") : QStringLiteral("Response image %1.png").arg(index);
}

bool ResponseActionBarModel::saveShareEntry(int index, const QUrl& file)
{
    const QList<QVariant> items = shareItems();
    // A bad index or a URL that is not a local file ends here, before any file is opened.
    if (index < 0 || index >= items.size() || !file.isLocalFile())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile out(file.toLocalFile());
    bool written = out.open(QIODevice::WriteOnly);
    if (written) {
        // write returns -1 on failure, so an empty text, with 0 bytes written, still counts as
        // saved.
        if (index == 0)
            written = out.write(items.at(0).toString().toUtf8()) >= 0;
        else
            written = items.at(index).value<QImage>().save(&out, "PNG");
        // commit runs only after a complete write; otherwise the temporary file is discarded when
        // out goes out of scope.
        written = written && out.commit();
    }
    if (!written && m_engine)
        m_engine->setLastError(QStringLiteral("Could not save the file."));
    return written;
}
