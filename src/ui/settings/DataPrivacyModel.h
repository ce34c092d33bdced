#pragma once

#include "engine/AgentEngine.h"
#include "engine/ConversationStore.h"
#include "ui/models/EngineFollower.h"
#include "ui/settings/SyncStateFollower.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlintegration.h>

// The data handling page ("Privacy & Routing"): a fixed account of how this build treats keys,
// requests, attachments and custom endpoints, then live rows on where chats are kept and which
// host receives the next request. Everything it says must be true of this build.
class DataPrivacyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QVariantList statements READ statements CONSTANT)
    Q_PROPERTY(QVariantList deviceRows READ deviceRows NOTIFY deviceRowsChanged)
    Q_PROPERTY(QString activePath READ activePath NOTIFY destinationChanged)
    Q_PROPERTY(bool showsAutoRoutingNote READ showsAutoRoutingNote NOTIFY destinationChanged)
public:
    struct Row {
        QString systemImage;
        QString title;
        QString detail = {};    // statements only
        bool secondary = false; // drawn in the secondary colour
        bool operator==(const Row&) const = default;
    };

    static inline const QString autoRoutingNote = QStringLiteral(
        "Auto-routing may choose another connected provider per message. Destination always matches that provider.");
    static inline const QString destinationFooter =
        QStringLiteral("Transparent by design: you can inspect which host will receive the next request.");

    // The conversation store is the shared one unless a test hands in another.
    explicit DataPrivacyModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    ConversationStore* store() const { return m_sync.store(); }
    void setStore(ConversationStore* store);

    static QList<Row> statementRows();
    QList<Row> deviceRowList() const;
    QVariantList statements() const;
    QVariantList deviceRows() const;
    QString activePath() const;
    bool showsAutoRoutingNote() const;

signals:
    void engineChanged();
    void deviceRowsChanged();
    void destinationChanged();

private:
    EngineFollower m_engine;
    SyncStateFollower m_sync;
};
