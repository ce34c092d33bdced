/*
 * Turns two amounts, a session's cost and its cap, into display texts and a bar fraction. No
 * derived value is stored: each is computed when read, and both setters emit the same changed()
 * signal, so bindings on the texts and the fraction are read again whichever amount moved.
 */
#include "ui/composer/ComposerSessionCost.h"

#include "routing/UsdAmountFormat.h"

#include <algorithm>

ComposerSessionCost::ComposerSessionCost(QObject* parent)
    : QObject(parent)
{
}

void ComposerSessionCost::setSessionCostUSD(double cost)
{
    if (m_cost == cost)
        return;
    m_cost = cost;
    emit changed();
}

void ComposerSessionCost::setSpendCapUSD(double cap)
{
    if (m_cap == cap)
        return;
    m_cap = cap;
    emit changed();
}

QString ComposerSessionCost::formattedSessionCost() const
{
    return UsdAmountFormat::format(m_cost, 3, 3);
}

QString ComposerSessionCost::capText() const
{
    return UsdAmountFormat::format(m_cap, 0, 3);
}

QString ComposerSessionCost::costLabel() const
{
    if (!hasCap())
        return QStringLiteral("Session ") + formattedSessionCost();
    return QStringLiteral("Session ") + formattedSessionCost() + QStringLiteral(" \u00B7 ") + capText() + QStringLiteral(" cap");
}

QString ComposerSessionCost::accessibilityLabel() const
{
    return QStringLiteral("Session cost ") + formattedSessionCost();
}

double ComposerSessionCost::fraction() const
{
    if (!hasCap())
        return 0;
    const double value = m_cost / m_cap;
    // With a cap of 2, a cost of 1.5 gives 0.75, a cost of 3 is held at 1.
    return value > 0 ? std::min(value, 1.0) : 0.0; // a NaN is not above 0 either
}
