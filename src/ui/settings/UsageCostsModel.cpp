/*
 * Works out the usage page's figures from the engine's session cost and spend cap and from the
 * token counters kept per provider. Engine signals lead to refresh(), which rebuilds the rows and
 * their total; session cost and cap are read from the engine on each call instead. Cap steps and a
 * confirmed reset write to the engine and leave the figures here to its signals.
 */
#include "ui/settings/UsageCostsModel.h"

#include "chat/ProviderBrand.h"
#include "chat/ProviderID.h"
#include "engine/TokenAccounting.h"
#include "ui/models/ProviderPrivacy.h"
#include "ui/settings/DisplayFormat.h"

#include <algorithm>

UsageCostsModel::UsageCostsModel(QObject* parent) : QObject(parent), m_providers(this) {}

void UsageCostsModel::setEngine(AgentEngine* engine)
{
    // The base URL decides whether the custom endpoint is available, and so the name it shows.
    if (!m_engine.follow(engine, this,
                         {&AgentEngine::sessionCostUSDChanged, &AgentEngine::tokenStatsChanged,
                          &AgentEngine::storedSpendCapUSDChanged, &AgentEngine::customBaseURLChanged},
                         [this] { refresh(); }))
        return;
    emit engineChanged();
    refresh();
}

QStringList UsageCostsModel::usageProviderIDs()
{
    QStringList ids;
    for (const QString& id : ProviderID::allKnown())
        if (!id.startsWith(QLatin1String("apple")))
            ids.append(id);
    return ids;
}

QString UsageCostsModel::costLabel(double amount) { return DisplayFormat::usd(amount, 2, 4); }

QString UsageCostsModel::capLabel(double cap)
{
    // The engine treats a cap of 0 or less as none, so the page never shows a negative cap.
    return cap <= 0 ? QStringLiteral("Off") : DisplayFormat::usd(cap, 0, 0);
}

double UsageCostsModel::sessionCost() const { return engine() ? engine()->sessionCostUSD() : 0; }

bool UsageCostsModel::showsEmptyState() const { return sessionCost() <= 0 && !hasUsage(); }

double UsageCostsModel::spendCap() const { return engine() ? engine()->storedSpendCapUSD() : 0; }

// Needs an engine, which refresh() has checked before calling. The engine's own name for an
// offered provider comes first; the brand name serves for one that has usage but is not offered
// now.
QString UsageCostsModel::displayName(const QString& providerID) const
{
    for (const auto& provider : engine()->availableProviders())
        if (provider->id() == providerID)
            return provider->displayName();
    return ProviderBrand::friendlyNameForID(providerID);
}

void UsageCostsModel::refresh()
{
    // Without an engine the list stays empty and the total 0, which clears what an earlier engine
    // left.
    QList<UsageProviderRow> rows;
    double total = 0;
    if (engine()) {
        for (const QString& id : usageProviderIDs()) {
            const qint64 prompt = TokenAccounting::promptTokens(id);
            const qint64 completion = TokenAccounting::completionTokens(id);
            // One positive count is enough for a row: 0 in and 120 out is listed, 0 and 0 is not.
            if (prompt <= 0 && completion <= 0)
                continue;
            const double cost = AgentEngine::costUSD(id, prompt, completion);
            // Adds the unrounded cost, so the total can differ from the sum of the labels: two
            // costs of 0.00004 each show as zero, yet their total rounds to 0.0001.
            total += cost;
            rows.append({id, displayName(id), ProviderPrivacy::shortHost(id), prompt, completion,
                         QStringLiteral("In ") + DisplayFormat::integer(prompt),
                         QStringLiteral("Out ") + DisplayFormat::integer(completion),
                         QStringLiteral("Est. ") + costLabel(cost)});
        }
    }
    // The rows go in before figuresChanged(), because hasUsage() counts them when its readers
    // react.
    m_providers.sync(rows);
    m_estimatedTotal = total;
    emit figuresChanged();
    emit capChanged();
}

void UsageCostsModel::increaseCap()
{
    if (canIncreaseCap())
        setCap(spendCap() + capStep);
}

void UsageCostsModel::decreaseCap()
{
    if (canDecreaseCap())
        setCap(spendCap() - capStep);
}

// Both callers have checked the engine. Clamping matters for a stored cap that is not a whole step
// from the limits: 199.5 plus 1 becomes 200, and 0.5 minus 1 becomes 0.
void UsageCostsModel::setCap(double cap)
{
    // Writing the preference makes the engine announce the new cap to every view on it.
    engine()->setStoredSpendCapUSD(std::clamp(cap, capMinimum, capMaximum));
}

void UsageCostsModel::requestReset()
{
    if (engine() && resetEnabled())
        setConfirmReset(true);
}

void UsageCostsModel::answerReset(bool confirmed)
{
    // An answer counts only while the question is open, so a second confirmation does not reset
    // again.
    if (!m_confirmReset)
        return;
    // Closed before the reset, so code that reacts to the reset already finds the question gone.
    setConfirmReset(false);
    if (confirmed && engine())
        engine()->resetTokenStats();
}

void UsageCostsModel::setConfirmReset(bool shown)
{
    if (m_confirmReset == shown)
        return;
    m_confirmReset = shown;
    emit confirmResetChanged();
}
