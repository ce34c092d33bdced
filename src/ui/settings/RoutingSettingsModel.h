#pragma once

#include "engine/AgentEngine.h"
#include "ui/models/EngineFollower.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "Models & Routing" page: the default model's row, the Vidod Urara switch and its status,
// and, while Vidod Urara is on, the routing profile and the row to the allowed providers. Every
// value is the engine's, read afresh on each change it announces; the page keeps none of its own.
class RoutingSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool smartRoutingEnabled READ smartRoutingEnabled WRITE setSmartRoutingEnabled NOTIFY changed)
    // The Model row's value: "Vidod Urara" while on, else the selected model's short name.
    Q_PROPERTY(QString modelValue READ modelValue NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // Whether the status is the ready case, shown in the success colour.
    Q_PROPERTY(bool statusReady READ statusReady NOTIFY changed)
    // The raw value of the profile the stored text stands for (older names understood).
    Q_PROPERTY(QString strategy READ strategy NOTIFY changed)
    Q_PROPERTY(QString allowedProvidersSubtitle READ allowedProvidersSubtitle NOTIFY changed)

public:
    static inline const QString smartRoutingTitle = QStringLiteral("Vidod Urara");

    explicit RoutingSettingsModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);

    bool smartRoutingEnabled() const;
    // Writes the stored switch and nothing else.
    void setSmartRoutingEnabled(bool on);
    QString modelValue() const;
    QString status() const;
    bool statusReady() const;
    QString strategy() const;
    // A profile card was pressed: its raw value is stored, also when it is the one shown. A text
    // that is no profile's raw value stores nothing.
    Q_INVOKABLE void pickStrategy(const QString& raw);
    QString allowedProvidersSubtitle() const;

signals:
    void engineChanged();
    void changed();

private:
    EngineFollower m_engine;
};
