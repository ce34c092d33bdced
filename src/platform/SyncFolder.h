#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

// The folder a desktop sync client (Nextcloud, Syncthing, a mounted cloud drive) keeps alike on
// the user's machines: our stand-in for a cloud documents container. Files written below it are
// carried to the other machines by that client; we only read and write it like a local folder.
class SyncFolder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The folder the user named, as configured right now; empty when none. No disk access.
    virtual QString configuredPath() const = 0;

    // Looks the folder up on the thread pool (it may sit on a slow or absent mount, and a stat
    // there must not stall the window) and answers on the caller's thread: the absolute path
    // when it names an existing folder, else empty. Touches no object, so the caller may go away
    // while it runs.
    static QCoro::Task<QString> locate(QString configured);

    static SyncFolder* shared();            // the installed one; the configured folder when none was
    static void install(SyncFolder* folder); // not owned

signals:
    // The configured folder may be another one now (the counterpart of an account change).
    void changed();
};
