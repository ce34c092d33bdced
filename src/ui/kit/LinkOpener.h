#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <qqmlintegration.h>

// Opens a link the user clicked in text we did not write (a reply, a document). Such text can
// carry any target, and the desktop's default handler would start whatever a scheme names
// (file:, smb:, custom handlers), so only http, https and mailto links are handed on; anything
// else, a relative link or an unreadable one does nothing. The log names only the scheme.
class LinkOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using Handler = std::function<bool(const QUrl&)>;

    using QObject::QObject;

    static bool isOpenable(const QUrl& url);
    // True when the link was handed to the handler and the handler took it.
    Q_INVOKABLE static bool open(const QString& link);

    // The handler that receives openable links; the desktop's by default. Tests put a fake in;
    // an empty handler restores the desktop's.
    static void setHandler(Handler handler);
};
