#pragma once

#include <QAbstractListModel>
#include <QMetaObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// The developer page that shows the picker's building blocks over the live engine: one section
// per available provider ("connected" with a key, else "setupRequired"), in the engine's order,
// each with its model rows. Statuses change row by row when keys change.
class ModelBlocksPageModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
public:
    enum Role { ProviderIDRole = Qt::UserRole + 1, TitleRole, SubtitleRole, StatusRole, IsReadyRole, NeedsKeyRole };

    explicit ModelBlocksPageModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine; }
    void setEngine(AgentEngine* engine);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows of one provider's section: modelID, title, description, badges (raw values),
    // selected, subdued, showsMemory.
    Q_INVOKABLE QVariantList modelRows(const QString& providerID) const;

signals:
    void engineChanged();

private:
    void rebuild();
    void statusesChanged();

    QPointer<AgentEngine> m_engine;
    QList<QMetaObject::Connection> m_connections;
    QStringList m_providerIDs;
};
