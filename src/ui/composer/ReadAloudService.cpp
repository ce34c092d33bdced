/*
 * Keeps the reading state and announces real changes only, turns a toggle into a stop or a new
 * reading, and holds the one installed service.
 */
#include "ui/composer/ReadAloudService.h"

#include <QPointer>

namespace {
QPointer<ReadAloudService>& installed()
{
    // A QPointer turns null when the service is destroyed, so shared() then returns null instead
    // of a dangling pointer.
    static QPointer<ReadAloudService> service;
    return service;
}
}

void ReadAloudService::setSpeakingMessageID(const QString& id)
{
    if (id == m_speakingMessageID)
        return;
    m_speakingMessageID = id;
    emit speakingMessageIDChanged();
}

void ReadAloudService::setIncludeCodeBlocks(bool include)
{
    if (include == m_includeCodeBlocks)
        return;
    m_includeCodeBlocks = include;
    emit includeCodeBlocksChanged();
}

void ReadAloudService::setRate(float rate)
{
    if (rate == m_rate)
        return;
    m_rate = rate;
    emit rateChanged();
}

void ReadAloudService::toggle(const QString& messageID, const QString& text)
{
    // An empty id never counts as speaking, so it always takes the path to speak().
    if (isSpeaking(messageID)) {
        stopSpeaking();
        setSpeakingMessageID(QString());
        return;
    }
    speak(messageID, text);
}

ReadAloudService* ReadAloudService::shared() { return installed().data(); }

void ReadAloudService::install(ReadAloudService* service) { installed() = service; }
