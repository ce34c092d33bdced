#pragma once

#include "engine/ConversationStore.h"
#include "ui/settings/SyncStateFollower.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <qqmlintegration.h>

// The Privacy page's two switches: the app lock and chat sync to the sync folder. The page keeps
// nothing of its own; each switch reads and writes its store at once.
class PrivacySettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool syncAvailable READ syncAvailable NOTIFY syncChanged)
    Q_PROPERTY(bool syncEnabled READ syncEnabled WRITE setSyncEnabled NOTIFY syncChanged)
    Q_PROPERTY(QString syncStatus READ syncStatus NOTIFY syncChanged)
    Q_PROPERTY(QString controlsFooter READ controlsFooter NOTIFY syncChanged)
public:
    static inline const QString lockTitle = QStringLiteral("Device Password Lock");
    static inline const QString lockSubtitle = QStringLiteral("Require device authentication when Quorspan is opened.");
    static inline const QString syncTitle = QStringLiteral("Sync Folder Chat Sync");

    // The conversation store is the shared one unless a test hands in another.
    explicit PrivacySettingsModel(QObject* parent = nullptr);

    ConversationStore* store() const { return m_sync.store(); }
    void setStore(ConversationStore* store);

    bool syncAvailable() const;
    bool syncEnabled() const;
    void setSyncEnabled(bool on);
    QString syncStatus() const;
    QString controlsFooter() const;

signals:
    void syncChanged();

private:
    SyncStateFollower m_sync;
};
