#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// What the chat screen asks of reading a reply aloud. The speech layer implements it and
// installs its one instance; until one is installed there is none, and the screen offers no
// listen control. Message ids are the transcript's text form of a message UUID.
class ReadAloudService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("installed by the speech layer")
    Q_PROPERTY(QString speakingMessageID READ speakingMessageID WRITE setSpeakingMessageID NOTIFY speakingMessageIDChanged)
    Q_PROPERTY(bool includeCodeBlocks READ includeCodeBlocks WRITE setIncludeCodeBlocks NOTIFY includeCodeBlocksChanged)
    Q_PROPERTY(float rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(bool hasVoice READ hasVoice CONSTANT)
public:
    using QObject::QObject;

    // The message being read aloud, or empty. A caller that stops the voice itself clears it.
    QString speakingMessageID() const { return m_speakingMessageID; }
    void setSpeakingMessageID(const QString& id);
    bool includeCodeBlocks() const { return m_includeCodeBlocks; }
    void setIncludeCodeBlocks(bool include);
    // Starts at defaultRate() once the implementation has set it.
    float rate() const { return m_rate; }
    void setRate(float rate);

    // The platform voice's normal speed.
    virtual float defaultRate() const = 0;
    // Whether a voice can speak at all; without one nothing offers to read aloud.
    virtual bool hasVoice() const = 0;
    Q_INVOKABLE bool isSpeaking(const QString& messageID) const { return !messageID.isEmpty() && messageID == m_speakingMessageID; }
    // Reading that message: stop at once and clear the id; otherwise speak(id, text).
    Q_INVOKABLE virtual void toggle(const QString& messageID, const QString& text);
    // Stops any speech, then reads the text (Markdown removed, code blocks only when included)
    // at `rate` and records the id.
    Q_INVOKABLE virtual void speak(const QString& messageID, const QString& text) = 0;
    // Stops at once, not at the next word; the caller clears the id.
    Q_INVOKABLE virtual void stopSpeaking() = 0;

    static ReadAloudService* shared();           // null until the speech layer installs one
    static void install(ReadAloudService* service); // not owned

signals:
    void speakingMessageIDChanged();
    void includeCodeBlocksChanged();
    void rateChanged();

private:
    QString m_speakingMessageID;
    bool m_includeCodeBlocks = false;
    float m_rate = 0;
};
