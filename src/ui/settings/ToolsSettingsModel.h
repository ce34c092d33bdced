#pragma once

#include "engine/AgentEngine.h"
#include "ui/models/EngineFollower.h"
#include "ui/settings/ToolSwitchesModel.h"

#include <QObject>
#include <qqmlintegration.h>

// The "Tools" page: the master switch for model tools and one switch per built-in tool, each the
// engine's own stored preference. The tool switches keep their values while the master switch is
// off, so switching it on again brings back exactly the earlier choice.
class ToolsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool toolsEnabled READ toolsEnabled WRITE setToolsEnabled NOTIFY toolsEnabledChanged)
    Q_PROPERTY(ToolSwitchesModel* tools READ tools CONSTANT)
public:
    explicit ToolsSettingsModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    ToolSwitchesModel* tools() { return &m_tools; }

    bool toolsEnabled() const;
    void setToolsEnabled(bool on);
    // Writes only that tool's preference; an unknown key changes nothing.
    Q_INVOKABLE void setToolEnabled(const QString& toolKey, bool on);

signals:
    void engineChanged();
    void toolsEnabledChanged();

private:
    void refresh();

    EngineFollower m_engine;
    ToolSwitchesModel m_tools;
};
