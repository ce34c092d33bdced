#include "ui/chat/ReplyWarmUp.h"

#include "markdown/MarkdownBlockModel.h"

#include <QDebug>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>

namespace {
// About a reply card's text width in a window of the usual size.
constexpr qreal SampleWidth = 640;
}

// Hands the finished (or failed) build back to the warm-up on a later turn of the event loop,
// outside the engine's incubation.
class ReplyWarmUp::Incubator : public QQmlIncubator {
public:
    explicit Incubator(ReplyWarmUp* owner) : QQmlIncubator(Asynchronous), m_owner(owner) {}

protected:
    void statusChanged(Status status) override
    {
        if (status == Ready || status == Error)
            QMetaObject::invokeMethod(m_owner, [owner = m_owner] { owner->built(); }, Qt::QueuedConnection);
    }

private:
    ReplyWarmUp* m_owner;
};

ReplyWarmUp::ReplyWarmUp(QObject* parent) : QObject(parent)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &ReplyWarmUp::build);
}

ReplyWarmUp::~ReplyWarmUp()
{
    disconnect(m_frameConnection);
    if (!m_incubator)
        return;
    // A build still in progress is abandoned (its partial object goes later); a finished one whose
    // hand-back has not come yet is destroyed here. The blocks go after the object.
    QObject* object = m_incubator->object();
    m_incubator.reset();
    delete object;
    if (m_blocks)
        m_blocks.release()->deleteLater();
}

void ReplyWarmUp::setWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    disconnect(m_frameConnection);
    m_window = window;
    // Frames are swapped on the render thread; the start waits for the window's own thread.
    if (window && !m_started) {
        m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this, [this] {
            disconnect(m_frameConnection);
            if (!m_started) {
                m_started = true;
                m_delay.start();
            }
        }, Qt::QueuedConnection);
    }
    emit windowChanged();
}

void ReplyWarmUp::setReply(QQmlComponent* reply)
{
    if (reply == m_reply)
        return;
    m_reply = reply;
    emit replyChanged();
}

QString ReplyWarmUp::sampleText()
{
    return QStringLiteral(
        "# Heading\n\n## Heading\n\n### Heading\n\n"
        "A paragraph with **bold**, *italic*, ***both***, `code`, ~~struck~~ words and a [link](https://example.com).\n\n"
        "- An item\n- Another **item**\n\n"
        "1. First\n2. Second\n\n"
        "> A quote with *emphasis*.\n\n"
        "```cpp\nint main() { return 0; }\n```\n\n"
        "---\n\n"
        "| Name | Value |\n| --- | --- |\n| one | `1` |\n| two | **2** |\n");
}

void ReplyWarmUp::build()
{
    QQmlContext* context = m_reply ? m_reply->creationContext() : nullptr;
    if (!context)
        context = qmlContext(this);
    if (!m_reply || !context || !m_reply->isReady()) {
        finish();
        return;
    }
    const QString text = sampleText();
    m_blocks = std::make_unique<MarkdownBlockModel>(text);
    QQmlEngine::setObjectOwnership(m_blocks.get(), QQmlEngine::CppOwnership);
    m_incubator = std::make_unique<Incubator>(this);
    m_incubator->setInitialProperties({
        {QStringLiteral("text"), text},
        {QStringLiteral("streaming"), false},
        {QStringLiteral("blocks"), QVariant::fromValue<QObject*>(m_blocks.get())},
        {QStringLiteral("width"), SampleWidth},
    });
    m_reply->create(*m_incubator, context);
}

void ReplyWarmUp::built()
{
    if (!m_incubator)
        return;
    if (m_incubator->isError())
        qWarning() << "ReplyWarmUp: the sample reply could not be built:" << m_incubator->errors();
    QObject* object = m_incubator->object();
    m_incubator.reset();
    if (object)
        emit sampleBuilt(object);
    delete object;
    m_blocks.reset();
    finish();
}

void ReplyWarmUp::finish()
{
    if (m_done)
        return;
    m_done = true;
    emit doneChanged();
}
