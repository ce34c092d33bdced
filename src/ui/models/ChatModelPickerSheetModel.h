#pragma once

#include "engine/AgentEngine.h"
#include "ui/models/EngineFollower.h"
#include "ui/models/ModelCapabilityFilter.h"
#include "ui/models/ModelPickerSectionList.h"
#include "ui/models/ProviderConnectionStatus.h"
#include "ui/models/RecentModelList.h"

#include <QObject>
#include <functional>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

class ModelRecentsStore;

// The state and logic of the "Model" sheet: which provider sections show, in which order, with
// which models for the search text and capability filter, which sections are open, and what
// choosing a model does. One instance lives as long as one showing of the sheet and starts from
// the initial values each time. Everything is recomputed from the engine, the recents, the
// memories and the sheet's own state on every change, nothing cached; the differences reach the
// views as row changes, never as resets. Main thread only.
class ChatModelPickerSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString filter READ filterRaw WRITE setFilterRaw NOTIFY filterChanged)
    Q_PROPERTY(QStringList expandedProviderIDs READ expandedProviderIDList NOTIFY expansionChanged)
    // How long the last expansion change animates before Reduce Motion: 0 for the first seeding.
    Q_PROPERTY(int expansionDuration READ expansionDuration NOTIFY expansionChanged)
    Q_PROPERTY(bool didSeedExpansion READ didSeedExpansion NOTIFY expansionChanged)
    Q_PROPERTY(QString configureProviderID READ configureProviderID WRITE setConfigureProviderID NOTIFY configureProviderIDChanged)
    Q_PROPERTY(bool hasPendingSelection READ hasPendingSelection NOTIFY pendingSelectionChanged)
    Q_PROPERTY(bool hasDetailsTarget READ hasDetailsTarget NOTIFY detailsTargetChanged)
    Q_PROPERTY(QString detailsProviderID READ detailsProviderID NOTIFY detailsTargetChanged)
    Q_PROPERTY(QString detailsModelID READ detailsModelID NOTIFY detailsTargetChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(int inlineModelLimit READ inlineModelLimit CONSTANT)
    Q_PROPERTY(ModelPickerSectionList* sections READ sections CONSTANT)
    Q_PROPERTY(RecentModelList* recents READ recents CONSTANT)

    // Derived from everything above; announced together.
    Q_PROPERTY(bool smartRoutingEnabled READ smartRoutingEnabled NOTIFY contentChanged)
    Q_PROPERTY(QString readinessLabel READ readinessLabel NOTIFY contentChanged)
    Q_PROPERTY(int profileIndex READ profileIndex NOTIFY contentChanged)
    Q_PROPERTY(QString profileDescription READ profileDescription NOTIFY contentChanged)
    Q_PROPERTY(bool showsRecent READ showsRecent NOTIFY contentChanged)
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY contentChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY contentChanged)
    Q_PROPERTY(bool showsClearFilters READ showsClearFilters NOTIFY contentChanged)
    Q_PROPERTY(bool detailsProviderAvailable READ detailsProviderAvailable NOTIFY contentChanged)
    Q_PROPERTY(bool detailsIsReady READ detailsIsReady NOTIFY contentChanged)
    Q_PROPERTY(bool detailsNeedsKey READ detailsNeedsKey NOTIFY contentChanged)

public:
    static constexpr int inlineLimit = 6;

    // A choice remembered while its provider's key is being set up.
    struct PendingModelSelection {
        QString providerID;
        QString modelID;
        friend bool operator==(const PendingModelSelection&, const PendingModelSelection&) = default;
    };
    // The model whose details sheet is open.
    struct ModelDetailsTarget {
        QString providerID;
        QString modelID;
        QString id() const { return providerID + QLatin1Char('|') + modelID; }
        friend bool operator==(const ModelDetailsTarget&, const ModelDetailsTarget&) = default;
    };
    // The provider whose configuration sheet is open.
    struct ProviderConfigTarget {
        QString id;
        friend bool operator==(const ProviderConfigTarget&, const ProviderConfigTarget&) = default;
    };
    // One visible provider section: its models after filtering (never empty).
    struct ProviderModelEntry {
        AgentEngine::ProviderPtr provider;
        QStringList models;
        bool isReady = false;
    };

    explicit ChatModelPickerSheetModel(QObject* parent = nullptr);
    ~ChatModelPickerSheetModel() override;

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    ModelCapabilityFilter filter() const { return m_filter; }
    void setFilter(ModelCapabilityFilter filter);
    QString filterRaw() const;
    void setFilterRaw(const QString& raw);
    const QSet<QString>& expandedProviders() const { return m_expanded; }
    QStringList expandedProviderIDList() const;
    int expansionDuration() const { return m_expansionDuration; }
    bool didSeedExpansion() const { return m_didSeedExpansion; }
    QString configureProviderID() const { return m_configureProviderID.value_or(QString()); }
    std::optional<ProviderConfigTarget> configTarget() const
    {
        return m_configureProviderID ? std::optional<ProviderConfigTarget>(ProviderConfigTarget{*m_configureProviderID})
                                     : std::nullopt;
    }
    // An empty id closes the configuration sheet, which completes or drops a pending selection.
    void setConfigureProviderID(const QString& providerID);
    const std::optional<PendingModelSelection>& pendingModelSelection() const { return m_pending; }
    bool hasPendingSelection() const { return m_pending.has_value(); }
    const std::optional<ModelDetailsTarget>& detailsTarget() const { return m_details; }
    bool hasDetailsTarget() const { return m_details.has_value(); }
    QString detailsProviderID() const { return m_details ? m_details->providerID : QString(); }
    QString detailsModelID() const { return m_details ? m_details->modelID : QString(); }
    bool isRefreshing() const { return m_isRefreshing; }
    int inlineModelLimit() const { return inlineLimit; }
    ModelPickerSectionList* sections() { return &m_sections; }
    RecentModelList* recents() const;

    bool smartRoutingEnabled() const;
    QString readinessLabel() const;
    int profileIndex() const;
    QString profileDescription() const;
    bool showsRecent() const;
    bool showsLoading() const { return m_isRefreshing && m_sections.items().isEmpty(); }
    bool showsEmptyState() const { return !m_isRefreshing && m_sections.items().isEmpty(); }
    QString emptyTitle() const { return emptyTexts().first; }
    QString emptySubtitle() const { return emptyTexts().second; }
    bool showsClearFilters() const;
    bool detailsProviderAvailable() const;
    bool detailsIsReady() const;
    bool detailsNeedsKey() const;

    // ---- Ordering, filtering and the header texts ----
    // 0 the active provider, 1 connected, 2 the custom endpoint, 3 the rest.
    static int providerPriority(const LLMProvider& provider, const QString& activeProviderID,
                                const QSet<QString>& connectedProviderIDs);
    QList<AgentEngine::ProviderPtr> sortedProviders() const;
    QStringList filteredModels(const LLMProvider& provider) const;
    static ProviderConnectionStatus connectionStatus(const QString& providerID, const QSet<QString>& connectedProviderIDs);
    static QString sectionTitle(const LLMProvider& provider);
    static QString sectionSubtitle(const LLMProvider& provider, int modelCount);
    QList<ProviderModelEntry> visibleProviderEntries() const;
    // Every model of one provider that passes the filter and the search now: what its "See all"
    // page lists.
    Q_INVOKABLE QStringList sectionModels(const QString& providerID) const;
    // The search text trimmed and lower-cased.
    QString normalizedQuery() const;

    // ---- Expansion ----
    void seedExpansionIfNeeded();
    void expandProvidersMatchingFilter();
    Q_INVOKABLE void toggleExpanded(const QString& providerID);

    // ---- Choosing ----
    void selectOrConfigure(const LLMProvider& provider, const QString& modelID, bool needsKey, bool isReady);
    // The provider's model picked by `model`, selected (or its key asked for); nothing when the
    // engine or the provider is gone.
    void selectFor(const QString& providerID, const std::function<QString(AgentEngine&, const LLMProvider&)>& model);
    // A row or a provider models page row was pressed.
    Q_INVOKABLE void chooseModel(const QString& providerID, const QString& modelID);
    Q_INVOKABLE void selectRecent(const QString& providerID, const QString& modelID);
    // "Add API key" on a row, or "Add Key" on the provider models page with its first model.
    Q_INVOKABLE void addKey(const QString& providerID, const QString& modelID);
    Q_INVOKABLE void showDetails(const QString& providerID, const QString& modelID);
    Q_INVOKABLE void closeDetails();
    // A section header's key or manage button: the configuration sheet without a pending choice.
    Q_INVOKABLE void openConfiguration(const QString& providerID) { setConfigureProviderID(providerID); }
    // The configuration sheet's "Done".
    Q_INVOKABLE void configurationDone();
    void applyPendingSelectionIfReady();
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void setSmartRouting(bool on);
    Q_INVOKABLE void setProfile(int index);

    // The sheet became visible: seed the expansion, then refresh every provider's models. Runs
    // once, as soon as the engine is known too.
    Q_INVOKABLE void appeared();

    // The texts of a "Recent" row.
    Q_INVOKABLE static QString modelName(const QString& modelID);
    Q_INVOKABLE static QString destinationHost(const QString& providerID);

signals:
    void engineChanged();
    void queryChanged();
    void filterChanged();
    void expansionChanged();
    void configureProviderIDChanged();
    void pendingSelectionChanged();
    void detailsTargetChanged();
    void isRefreshingChanged();
    void contentChanged();
    // The sheet should close.
    void dismissRequested();

private:
    // The empty state's title and subtitle for the search and the filter.
    std::pair<QString, QString> emptyTexts() const;
    void refresh();
    void setExpanded(QSet<QString> ids, int duration);
    void setIsRefreshing(bool value);
    void setPending(std::optional<PendingModelSelection> pending);
    void startAppearanceTask();

    EngineFollower m_engine;
    QPointer<ModelRecentsStore> m_recents;
    ModelPickerSectionList m_sections;
    QString m_query;
    ModelCapabilityFilter m_filter = ModelCapabilityFilter::all;
    QSet<QString> m_expanded;
    int m_expansionDuration = 0;
    bool m_didSeedExpansion = false;
    std::optional<QString> m_configureProviderID;
    std::optional<PendingModelSelection> m_pending;
    std::optional<ModelDetailsTarget> m_details;
    bool m_isRefreshing = false;
    bool m_appeared = false;
    bool m_taskStarted = false;
};
