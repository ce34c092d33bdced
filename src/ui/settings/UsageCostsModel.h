#pragma once

#include "engine/AgentEngine.h"
#include "ui/models/EngineFollower.h"
#include "ui/settings/UsageProvidersModel.h"

#include <QObject>
#include <QStringList>
#include <qqmlintegration.h>

// The "Usage" page: what this session and all tracked usage cost by the engine's fixed rates, one
// row per provider with counted tokens, the session spend cap, and resetting the counters. It
// stores nothing of its own: every figure is worked out again from the engine's counters and
// session cost whenever one of them changes.
class UsageCostsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(UsageProvidersModel* providers READ providers CONSTANT)
    // Nothing spent this session and nothing counted: the page shows its empty view.
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY figuresChanged)
    Q_PROPERTY(bool hasUsage READ hasUsage NOTIFY figuresChanged)
    Q_PROPERTY(QString sessionCostLabel READ sessionCostLabel NOTIFY figuresChanged)
    Q_PROPERTY(double estimatedTotal READ estimatedTotal NOTIFY figuresChanged)
    Q_PROPERTY(QString estimatedTotalLabel READ estimatedTotalLabel NOTIFY figuresChanged)
    Q_PROPERTY(double spendCap READ spendCap NOTIFY capChanged)
    Q_PROPERTY(QString spendCapLabel READ spendCapLabel NOTIFY capChanged)
    Q_PROPERTY(bool canIncreaseCap READ canIncreaseCap NOTIFY capChanged)
    Q_PROPERTY(bool canDecreaseCap READ canDecreaseCap NOTIFY capChanged)
    Q_PROPERTY(bool resetEnabled READ resetEnabled NOTIFY figuresChanged)
    Q_PROPERTY(bool confirmReset READ confirmReset NOTIFY confirmResetChanged)
public:
    static constexpr double capMinimum = 0;
    static constexpr double capMaximum = 200;
    static constexpr double capStep = 1;

    explicit UsageCostsModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    UsageProvidersModel* providers() { return &m_providers; }

    // The known providers that are priced per token: every known id but the on-device ones.
    static QStringList usageProviderIDs();
    // US dollars in the user's locale, 2 to 4 fraction digits: 0.00123 -> "$0.0012".
    static QString costLabel(double amount);
    // "Off" for no cap, else whole dollars: 5 -> "$5".
    static QString capLabel(double cap);

    bool showsEmptyState() const;
    bool hasUsage() const { return m_providers.rowCount() > 0; }
    double sessionCost() const;
    QString sessionCostLabel() const { return costLabel(sessionCost()); }
    double estimatedTotal() const { return m_estimatedTotal; }
    QString estimatedTotalLabel() const { return costLabel(m_estimatedTotal); }
    double spendCap() const;
    QString spendCapLabel() const { return capLabel(spendCap()); }
    bool canIncreaseCap() const { return engine() && spendCap() < capMaximum; }
    bool canDecreaseCap() const { return engine() && spendCap() > capMinimum; }
    bool resetEnabled() const { return hasUsage() || sessionCost() > 0; }
    bool confirmReset() const { return m_confirmReset; }

    // One step of the cap, kept within its range; the engine announces the stored value.
    Q_INVOKABLE void increaseCap();
    Q_INVOKABLE void decreaseCap();
    // "Reset Usage Stats": asks first. Every answer (also a dismissal) closes the question;
    // only a confirmation clears the counters.
    Q_INVOKABLE void requestReset();
    Q_INVOKABLE void answerReset(bool confirmed);

signals:
    void engineChanged();
    void figuresChanged();
    void capChanged();
    void confirmResetChanged();

private:
    void refresh();
    void setCap(double cap);
    void setConfirmReset(bool shown);
    QString displayName(const QString& providerID) const;

    EngineFollower m_engine;
    UsageProvidersModel m_providers;
    double m_estimatedTotal = 0;
    bool m_confirmReset = false;
};
