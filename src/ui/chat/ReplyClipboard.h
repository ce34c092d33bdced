#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The one way reply text leaves for the clipboard: secrets replaced by the redactor's markers
// (an empty text stays empty), the clipboard cleared, then the result set as plain text only.
class ReplyClipboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static void copyRedacted(const QString& text);
};
