/*
 * Joins the tools page to the engine's stored switches through one table that pairs each tool's
 * texts with its getter and setter. User choices are written to the engine alone; the engine's
 * change signals then lead to refresh(), which rebuilds the rows and announces the master switch.
 */
#include "ui/settings/ToolsSettingsModel.h"

namespace {
// The member function pointers let the same loops serve each tool. A new tool needs an entry here
// and its change signal in setEngine(), or its row would not follow the engine.
struct ToolPreference {
    const char* key;
    const char* title;
    const char* subtitle;
    const char* systemImage;
    bool (AgentEngine::*read)() const;
    void (AgentEngine::*write)(bool);
};

// In the order the page lists them.
constexpr ToolPreference toolPreferences[] = {
    {"currentTime", "Current Time", "Get the current time for a location", "clock",
     &AgentEngine::currentTimeToolEnabled, &AgentEngine::setCurrentTimeToolEnabled},
    {"calculator", "Calculator", "Perform basic arithmetic on-device", "plus.forwardslash.minus",
     &AgentEngine::calculatorToolEnabled, &AgentEngine::setCalculatorToolEnabled},
    {"webSearch", "Web Search", "Send a query to a public search endpoint", "magnifyingglass",
     &AgentEngine::webSearchToolEnabled, &AgentEngine::setWebSearchToolEnabled},
    {"urlReader", "URL Reader", "Read bounded text from a public HTTPS URL", "link",
     &AgentEngine::urlReaderToolEnabled, &AgentEngine::setUrlReaderToolEnabled},
};
}

ToolsSettingsModel::ToolsSettingsModel(QObject* parent) : QObject(parent), m_tools(this) {}

void ToolsSettingsModel::setEngine(AgentEngine* engine)
{
    if (!m_engine.follow(engine, this,
                         {&AgentEngine::toolsEnabledChanged, &AgentEngine::currentTimeToolEnabledChanged,
                          &AgentEngine::calculatorToolEnabledChanged, &AgentEngine::webSearchToolEnabledChanged,
                          &AgentEngine::urlReaderToolEnabledChanged},
                         [this] { refresh(); }))
        return;
    emit engineChanged();
    // No change signal has fired for the values the new engine already holds, so they are read
    // here.
    refresh();
}

bool ToolsSettingsModel::toolsEnabled() const { return engine() && engine()->toolsEnabled(); }

void ToolsSettingsModel::setToolsEnabled(bool on)
{
    if (engine() && on != toolsEnabled())
        engine()->setToolsEnabled(on);
}

void ToolsSettingsModel::setToolEnabled(const QString& toolKey, bool on)
{
    if (!engine())
        return;
    for (const ToolPreference& tool : toolPreferences)
        if (toolKey == QLatin1String(tool.key)) {
            // Compared first, so that setting a switch to its present value writes nothing.
            if ((engine()->*tool.read)() != on)
                (engine()->*tool.write)(on);
            return;
        }
}

void ToolsSettingsModel::refresh()
{
    QList<ToolSwitch> rows;
    // The rows remain without an engine, with their switches off.
    for (const ToolPreference& tool : toolPreferences)
        rows.append({QString::fromLatin1(tool.key), QString::fromLatin1(tool.title), QString::fromLatin1(tool.subtitle),
                     QString::fromLatin1(tool.systemImage), engine() && (engine()->*tool.read)()});
    m_tools.sync(rows);
    // Sent on every refresh, also when just one tool changed; a reader then asks the engine for
    // the master value again.
    emit toolsEnabledChanged();
}
