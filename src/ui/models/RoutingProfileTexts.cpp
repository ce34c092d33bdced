/*
 * Holds the titles and descriptions of the routing strategies in one table and answers every query
 * by walking it. The stored variants first turn a saved string into a strategy through
 * RoutingStrategies::fromStored().
 */
#include "ui/models/RoutingProfileTexts.h"

const QList<RoutingProfileTexts::Entry>& RoutingProfileTexts::all()
{
    // The order here is the order of rawValues() and titles() and the numbering of storedIndex(),
    // so a moved entry shifts all three together and they stay parallel.
    static const QList<Entry> table{
        {RoutingStrategy::Balanced, QStringLiteral("Balanced"),
         QStringLiteral("Strong quality, responsive streaming, reasonable cost")},
        {RoutingStrategy::Fastest, QStringLiteral("Fast"), QStringLiteral("Low time-to-first-token with sufficient quality")},
        {RoutingStrategy::LowestCost, QStringLiteral("Budget"), QStringLiteral("Lower cost while meeting a quality floor")},
        {RoutingStrategy::HighestQuality, QStringLiteral("Best"), QStringLiteral("Strongest valid route within your limits")},
        {RoutingStrategy::Coding, QStringLiteral("Coding"), QStringLiteral("Optimize for software development")},
        {RoutingStrategy::PrivateFirst, QStringLiteral("Private"),
         QStringLiteral("Prefer local/custom, then approved direct providers")},
    };
    return table;
}

QString RoutingProfileTexts::title(RoutingStrategy strategy)
{
    for (const Entry& entry : all())
        if (entry.strategy == strategy)
            return entry.title;
    // A strategy without an entry gives an empty title.
    return {};
}

QString RoutingProfileTexts::description(RoutingStrategy strategy)
{
    for (const Entry& entry : all())
        if (entry.strategy == strategy)
            return entry.description;
    return {};
}

QStringList RoutingProfileTexts::rawValues()
{
    QStringList values;
    // Keeps table order, so position i here and in titles() describe the same strategy.
    for (const Entry& entry : all())
        values.append(rawValue(entry.strategy));
    return values;
}

QStringList RoutingProfileTexts::titles()
{
    QStringList values;
    for (const Entry& entry : all())
        values.append(entry.title);
    return values;
}

QString RoutingProfileTexts::storedTitle(const QString& stored) { return title(RoutingStrategies::fromStored(stored)); }

QString RoutingProfileTexts::storedDescription(const QString& stored)
{
    return description(RoutingStrategies::fromStored(stored));
}

int RoutingProfileTexts::storedIndex(const QString& stored)
{
    const RoutingStrategy strategy = RoutingStrategies::fromStored(stored);
    // A string read as Coding gives 4, the position of "Coding" in titles().
    for (qsizetype i = 0; i < all().size(); ++i)
        if (all().at(i).strategy == strategy)
            return int(i);
    // A strategy missing from the table selects the first entry, Balanced, so the result is a
    // valid index either way.
    return 0;
}
