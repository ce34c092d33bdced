#pragma once

#include "ui/models/EngineFollower.h"
#include "ui/models/ModelPickerRows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Every listed model of one provider, for the page a section's "See all" link opens. It decides
// nothing about choosing: its view hands each choice back to the picker. The provider is looked
// up afresh on every change; one that left the engine's list gives "Models" and no rows.
class ProviderModelsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY inputsChanged)
    Q_PROPERTY(QString providerID READ providerID WRITE setProviderID NOTIFY inputsChanged)
    Q_PROPERTY(QStringList models READ models WRITE setModels NOTIFY inputsChanged)

    Q_PROPERTY(bool providerFound READ providerFound NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString brandName READ brandName NOTIFY contentChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY contentChanged)
    Q_PROPERTY(ModelPickerRowList* rows READ rows CONSTANT)

public:
    explicit ProviderModelsPageModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    QString providerID() const { return m_providerID; }
    void setProviderID(const QString& providerID);
    QStringList models() const { return m_models; }
    void setModels(const QStringList& models);

    bool providerFound() const { return m_found; }
    QString title() const { return m_found ? m_brandName : QStringLiteral("Models"); }
    QString brandName() const { return m_brandName; }
    // The number of models handed in, not the provider's whole list.
    QString countText() const { return QString::number(m_models.size()); }
    ModelPickerRowList* rows() { return &m_rows; }

signals:
    void inputsChanged();
    void contentChanged();

private:
    void refresh();

    EngineFollower m_engine;
    QString m_providerID;
    QStringList m_models;
    bool m_found = false;
    QString m_brandName;
    ModelPickerRowList m_rows;
};
