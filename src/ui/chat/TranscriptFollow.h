#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

class ChatViewModel;
class TranscriptModel;

// Keeps the transcript pinned to the newest content while the user is at the bottom, and decides
// when the "Latest" button shows. The view reports whether its end is in view (`atEnd`, the
// list's `atYEnd`) and carries out `scrollToEndRequested`; the state lives in the chat view
// model (`isNearBottom`, `showJumpToLatest`, `jumpToLatestToken`).
//
// Five watched values, none handled for its initial value:
// - the message count: at the bottom, an animated scroll (at once under Reduce Motion);
//   elsewhere the button shows;
// - the last message's text (when the count stayed the same): at the bottom, a scroll without
//   animation, so a streaming reply stays in view; elsewhere the button shows while a run is in
//   flight and hides otherwise;
// - the engine's run ending: the button hides;
// - a new error text: the end (where the error line sits) at once, the button hides, a scroll;
// - the button's token: at the bottom at once, the button hides, an animated scroll.
class TranscriptFollow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChatViewModel* chat READ chat WRITE setChat NOTIFY chatChanged)
    Q_PROPERTY(bool atEnd READ atEnd WRITE setAtEnd NOTIFY atEndChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
public:
    explicit TranscriptFollow(QObject* parent = nullptr);

    ChatViewModel* chat() const { return m_chat; }
    void setChat(ChatViewModel* chat);
    bool atEnd() const { return m_atEnd; }
    void setAtEnd(bool atEnd);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduceMotion);

signals:
    void chatChanged();
    void atEndChanged();
    void reduceMotionChanged();
    // Bring the end of the list into view at the bottom edge, with the snappy animation or at once.
    void scrollToEndRequested(bool animated);

private:
    void attachEngine();
    // `textChanged`: the last message's text is known to have changed (its own change signal).
    void sync(bool textChanged = false);
    void showNewError();
    bool running() const;

    QPointer<ChatViewModel> m_chat;
    QPointer<TranscriptModel> m_transcript;
    QList<QMetaObject::Connection> m_engineConnections;
    bool m_atEnd = true;
    bool m_reduceMotion = false;
    bool m_wasRunning = false;
    int m_count = 0;
    bool m_hasLast = false;
    // The last text's length, not a copy of it: a copy held here would make the transcript's
    // next append to a streaming reply copy the whole text.
    qsizetype m_lastTextSize = -1;
};
