#pragma once

#include "engine/AgentEngine.h"
#include "ui/models/EngineFollower.h"
#include "ui/models/KeyedListModel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of "Allowed Providers": a provider Vidod Urara may or may not use.
struct AllowedProviderRow {
    QString providerID;
    QString name;
    // Connected (or on this computer): only such a provider can be switched.
    bool eligible = false;
    bool allowed = true;

    QString key() const { return providerID; }
    friend bool operator==(const AllowedProviderRow&, const AllowedProviderRow&) = default;
};

// "Allowed Providers": a row per available provider but the custom endpoint, in the engine's
// order, each on while the allow list is empty or names it. The rows follow the engine's keys,
// allow list and custom endpoint in place (never a reset), and a switch writes through the
// engine's allow list only.
class AllowedProvidersModel : public KeyedListModel<AllowedProviderRow> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
public:
    enum Role { ProviderIDRole = Qt::UserRole + 1, NameRole, EligibleRole, AllowedRole, StatusRole };

    explicit AllowedProvidersModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);

    // A switch was flipped. Only a listed, eligible provider's wish reaches the engine.
    Q_INVOKABLE void setAllowed(const QString& providerID, bool on);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void engineChanged();

private:
    void refresh();

    EngineFollower m_engine;
};
