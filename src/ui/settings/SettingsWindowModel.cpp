/*
 * Holds the state of one presentation of the settings window and runs the model refresh that
 * belongs to it. A showing and a closing each move the generation number on, and the refresh
 * coroutine carries the number it started with, so it ends by itself once the two differ. Public
 * calls go through private setters that emit only on a real change.
 */
#include "ui/settings/SettingsWindowModel.h"

#include "ui/onboarding/LegalDocument.h"
#include "ui/settings/QuorSettingsSection.h"

#include <QCoroTask>

namespace {
const QString generalSection = QStringLiteral("general");
} // namespace

SettingsWindowModel::SettingsWindowModel(QObject* parent) : QObject(parent), m_selection(generalSection) {}

SettingsWindowModel::~SettingsWindowModel() = default;

void SettingsWindowModel::setEngine(AgentEngine* engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    emit engineChanged();
    // A window shown before its engine arrived refreshes once the engine is there.
    if (m_showing && !m_refreshing)
        startRefresh();
}

void SettingsWindowModel::shown()
{
    if (m_showing)
        return;
    m_showing = true;
    // A walk still waiting from an earlier showing must not take this one for its own: started at
    // 1, closed at 2 and shown again at 3, it compares 1 with 3 and stops.
    ++m_showingGeneration;
    setSelection(generalSection);
    setLegalSheet({});
    setShowModelPicker(false);
    startRefresh();
}

void SettingsWindowModel::closed()
{
    if (!m_showing)
        return;
    m_showing = false;
    ++m_showingGeneration;
    setLegalSheet({});
    setShowModelPicker(false);
    // The walk cannot clear the flag itself any more, because its generation has just passed.
    setRefreshing(false);
}

void SettingsWindowModel::startRefresh()
{
    // The flag stays false without an engine, which is what lets setEngine() start the refresh
    // later in the same showing.
    if (!m_engine)
        return;
    setRefreshing(true);
    refreshWhileShown(this, m_engine, m_showingGeneration);
}

// One provider after another, as the engine's own refresh walks them, but checking between
// providers that the same showing is still on screen.
QCoro::Task<void> SettingsWindowModel::refreshWhileShown(QPointer<SettingsWindowModel> window,
                                                         QPointer<AgentEngine> engine, quint64 generation)
{
    // The ids are copied before the first wait, so the loop does not depend on the engine's
    // provider list while it is suspended.
    QStringList ids;
    for (const AgentEngine::ProviderPtr& provider : engine->availableProviders())
        ids.append(provider->id());
    for (const QString& id : std::as_const(ids)) {
        // Each wait gives other code time to run, so the window or engine may be gone by now; the
        // QPointers then read as null.
        if (!window || !engine || window->m_showingGeneration != generation)
            co_return;
        co_await engine->refreshProviderModels(id);
    }
    // Only the walk of the present showing may clear the flag, or an old one would end the busy
    // state of a newer refresh.
    if (window && window->m_showingGeneration == generation)
        window->setRefreshing(false);
}

void SettingsWindowModel::select(const QString& section)
{
    if (QuorSettingsSections::fromRawValue(section))
        setSelection(section);
}

void SettingsWindowModel::openDocument(const QString& document)
{
    if (LegalDocuments::fromRawValue(document))
        setLegalSheet(document);
}

void SettingsWindowModel::closeDocument() { setLegalSheet({}); }

void SettingsWindowModel::requestModelPicker() { setShowModelPicker(true); }

void SettingsWindowModel::closeModelPicker() { setShowModelPicker(false); }

void SettingsWindowModel::setSelection(const QString& section)
{
    if (m_selection == section)
        return;
    m_selection = section;
    emit selectionChanged();
}

void SettingsWindowModel::setLegalSheet(const QString& document)
{
    if (m_legalSheet == document)
        return;
    m_legalSheet = document;
    emit legalSheetChanged();
}

void SettingsWindowModel::setShowModelPicker(bool show)
{
    if (m_showModelPicker == show)
        return;
    m_showModelPicker = show;
    emit showModelPickerChanged();
}

void SettingsWindowModel::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit isRefreshingChanged();
}
