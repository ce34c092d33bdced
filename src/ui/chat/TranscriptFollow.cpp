/*
 * Decides when a chat view should scroll to its end and when the button that jumps to the latest
 * message shows. It remembers the message count and the size of the last text, and sync compares
 * them with the transcript after each of its signals. Whether the user is near the bottom is kept
 * in the chat's view model: if so, new content asks for a scroll, otherwise it sets the button.
 */
#include "ui/chat/TranscriptFollow.h"

#include "engine/AgentEngine.h"
#include "ui/chat/ChatViewModel.h"

TranscriptFollow::TranscriptFollow(QObject* parent) : QObject(parent) {}

void TranscriptFollow::setChat(ChatViewModel* chat)
{
    if (chat == m_chat)
        return;
    if (m_chat)
        disconnect(m_chat, nullptr, this, nullptr);
    m_chat = chat;
    if (chat) {
        connect(chat, &ChatViewModel::engineChanged, this, &TranscriptFollow::attachEngine);
        connect(chat, &ChatViewModel::jumpToLatestTokenChanged, this, [this] {
            m_chat->setIsNearBottom(true);
            m_chat->setShowJumpToLatest(false);
            emit scrollToEndRequested(!m_reduceMotion);
        });
    }
    // Also needed for a null chat, where it drops the old engine's connections and clears the
    // remembered values.
    attachEngine();
    emit chatChanged();
}

void TranscriptFollow::setAtEnd(bool atEnd)
{
    if (atEnd == m_atEnd)
        return;
    m_atEnd = atEnd;
    if (m_chat) {
        if (atEnd) {
            m_chat->setIsNearBottom(true);
            m_chat->setShowJumpToLatest(false);
        } else {
            m_chat->setIsNearBottom(false);
            // Leaving the end raises the button only during a run; otherwise it stays as it was
            // until sync sees something new.
            if (running())
                m_chat->setShowJumpToLatest(true);
        }
    }
    emit atEndChanged();
}

void TranscriptFollow::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    emit reduceMotionChanged();
}

bool TranscriptFollow::running() const
{
    return m_chat && m_chat->engine() && m_chat->engine()->isRunning();
}

void TranscriptFollow::attachEngine()
{
    // Kept as a list because the connections have two senders, the engine and its transcript.
    for (const QMetaObject::Connection& connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
    AgentEngine* engine = m_chat ? m_chat->engine() : nullptr;
    m_transcript = engine ? engine->transcriptModel() : nullptr;
    m_wasRunning = running();
    // The values as they stand are the starting point: nothing is handled for them.
    m_count = m_transcript ? m_transcript->count() : 0;
    m_hasLast = m_count > 0;
    // -1 stands for no message, which keeps it apart from a last message with empty text, size 0.
    m_lastTextSize = m_hasLast ? m_transcript->messages().constLast().text.size() : -1;
    if (!engine)
        return;
    m_engineConnections
        << connect(engine, &AgentEngine::isRunningChanged, this, [this] {
               const bool now = running();
               // Only the step from running to stopped hides the button.
               if (m_wasRunning && !now && m_chat)
                   m_chat->setShowJumpToLatest(false);
               m_wasRunning = now;
           })
        << connect(engine, &AgentEngine::lastErrorChanged, this, &TranscriptFollow::showNewError)
        << connect(m_transcript, &TranscriptModel::countChanged, this, [this] { sync(); })
        << connect(m_transcript, &QAbstractItemModel::modelReset, this, [this] { sync(); })
        << connect(m_transcript, &QAbstractItemModel::dataChanged, this,
                   [this](const QModelIndex&, const QModelIndex& bottomRight, const QList<int>& roles) {
                       // With five messages only a change reaching row 4 counts. A named text role
                       // forces handling even at an equal size; an empty role list leaves it to
                       // the size comparison.
                       if (bottomRight.row() == m_count - 1 && (roles.isEmpty() || roles.contains(TranscriptModel::TextRole)))
                           sync(roles.contains(TranscriptModel::TextRole));
                   });
}

void TranscriptFollow::showNewError()
{
    // The error line sits just above the end of the list, and a refusal written while the user
    // is elsewhere (or while a growing attachment strip shrinks the list) must not go unseen.
    if (!m_chat || !m_chat->engine() || m_chat->engine()->lastErrorText().isEmpty())
        return;
    // Set without asking where the user is, so that the text that follows keeps scrolling as well.
    m_chat->setIsNearBottom(true);
    m_chat->setShowJumpToLatest(false);
    emit scrollToEndRequested(!m_reduceMotion);
}

void TranscriptFollow::sync(bool textChanged)
{
    if (!m_chat || !m_transcript)
        return;
    const int count = m_transcript->count();
    const bool hasLast = count > 0;
    const qsizetype lastTextSize = hasLast ? m_transcript->messages().constLast().text.size() : -1;
    // Fewer messages count as a change too. When two signals report the same change, the second
    // finds equal values and does nothing.
    if (count != m_count) {
        // A new message also brings a new last text; the count's handler alone speaks for both,
        // so a message arriving while the user is away keeps the button up.
        m_count = count;
        m_hasLast = hasLast;
        m_lastTextSize = lastTextSize;
        if (m_chat->isNearBottom())
            emit scrollToEndRequested(!m_reduceMotion);
        else
            m_chat->setShowJumpToLatest(true);
        return;
    }
    if (!textChanged && hasLast == m_hasLast && lastTextSize == m_lastTextSize)
        return;
    m_hasLast = hasLast;
    m_lastTextSize = lastTextSize;
    if (m_chat->isNearBottom())
        emit scrollToEndRequested(false);
    else
        m_chat->setShowJumpToLatest(running());
}
