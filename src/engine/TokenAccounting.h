#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Running per-provider token totals in the preference store, and the fixed price table that turns
// token counts into dollars. Prices are per provider, not per model.
namespace TokenAccounting {
struct Price {
    QString providerID;
    double inputPerMillion = 0;  // dollars per million prompt tokens
    double outputPerMillion = 0; // dollars per million completion tokens
};

// The thirteen priced providers, in table order.
const QList<Price>& priceTable();

// The preference keys of one provider's counters: the id appended unchanged.
QString promptKey(const QString& providerID);
QString completionKey(const QString& providerID);

// Adds both counts to the provider's stored integers (an absent counter counts as 0). Counters
// are kept for any id, priced or not.
void recordTokenUsage(const QString& providerID, qint64 prompt, qint64 completion);
qint64 promptTokens(const QString& providerID);
qint64 completionTokens(const QString& providerID);

// The dollar cost of the counts at the provider's prices; 0 for an id outside the table
// (exact, case-sensitive match).
double costUSD(const QString& providerID, qint64 prompt, qint64 completion);
}
