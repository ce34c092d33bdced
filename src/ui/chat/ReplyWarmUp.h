#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QString>
#include <QTimer>
#include <memory>
#include <qqmlintegration.h>

class MarkdownBlockModel;

// Builds one finished reply with a block of every kind, once, soon after the window has drawn a
// frame, and drops it again. The first time a reply's blocks are built in a process costs about
// two and a half times what it costs afterwards (the parse, the block views' types, rich text
// layout, loading the fonts of headings, code and tables); paid here, while the window is idle,
// the first real reply switches to Markdown without that freeze.
//
// `reply` makes the reply's text view: it receives `text`, `streaming` (false), `blocks` (a
// MarkdownBlockModel) and `width` as initial properties. It is built asynchronously (between
// frames, by the engine's incubation controller) with no parent item, so it is in no window: it
// draws nothing, takes no input and is not in the accessibility tree. Without an incubation
// controller it is never built, and nothing happens.
class ReplyWarmUp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QQmlComponent* reply READ reply WRITE setReply NOTIFY replyChanged)
    // The reply was built and destroyed (or could not be built); nothing more will happen.
    Q_PROPERTY(bool done READ isDone NOTIFY doneChanged)
public:
    // From the frame to the start: what start-up still has queued goes first.
    static constexpr int DelayMs = 100;

    explicit ReplyWarmUp(QObject* parent = nullptr);
    ~ReplyWarmUp() override;

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    QQmlComponent* reply() const { return m_reply; }
    void setReply(QQmlComponent* reply);
    bool isDone() const { return m_done; }

    // A reply with every block kind and the inline styles, in a few lines.
    static QString sampleText();

signals:
    void windowChanged();
    void replyChanged();
    void doneChanged();
    // The sample reply is built (all its blocks); it is destroyed as soon as this returns.
    void sampleBuilt(QObject* reply);

private:
    class Incubator;

    void build();
    void built();
    void finish();

    QPointer<QQuickWindow> m_window;
    QPointer<QQmlComponent> m_reply;
    QMetaObject::Connection m_frameConnection;
    QTimer m_delay;
    std::unique_ptr<Incubator> m_incubator;
    std::unique_ptr<MarkdownBlockModel> m_blocks;
    bool m_started = false;
    bool m_done = false;
};
