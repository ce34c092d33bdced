#include "ui/chat/ReplyClipboard.h"

#include "engine/SecretRedactor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void ReplyClipboard::copyRedacted(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Plain text alone: no HTML or other form a paste target might prefer.
    auto* data = new QMimeData;
    data->setText(SecretRedactor::redact(text));
    clipboard->setMimeData(data);
}
