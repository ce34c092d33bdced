/*
 * Checks how a list of values becomes rows that a view can tell apart even when values repeat. A
 * row's identity pairs its value with the number of equal values before it, while its index is its
 * plain position. The tests compare identities apart from indexes, since an insertion shifts the
 * second but may leave the first alone.
 */
#include "chat/StableDisplayValue.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
template <typename Value>
QList<typename StableDisplayValue<Value>::ID> ids(const QList<StableDisplayValue<Value>>& rows)
{
    QList<typename StableDisplayValue<Value>::ID> result;
    for (const auto& row : rows)
        result.append(row.id);
    return result;
}
}

TEST(StableDisplayValues, RepeatedValuesGetDistinctIdentitiesAndKeepTheirPositions)
{
    EXPECT_TRUE(stableDisplayValues(QList<QString> {}).isEmpty());

    const auto rows = stableDisplayValues(QStringList {"A", "B", "A"});
    ASSERT_EQ(rows.size(), 3);
    using ID = StableDisplayValue<QString>::ID;
    // The second "A" has one equal value before it and gets occurrence 1; "B" in between does not
    // affect the count.
    EXPECT_EQ(ids(rows), (QList<ID> {{"A", 0}, {"B", 0}, {"A", 1}}));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, i);
        EXPECT_EQ(rows[i].value, rows[i].id.value);
    }
    // A named list is needed so that begin and end come from the same container.
    const QList<ID> all = ids(rows);
    const QSet<ID> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 3);
}

TEST(StableDisplayValues, IdentitiesSurviveInsertionsAndRemovals)
{
    using ID = StableDisplayValue<QString>::ID;
    const auto before = stableDisplayValues(QStringList {"A", "B", "A"});
    const auto inserted = stableDisplayValues(QStringList {"C", "A", "B", "A"});
    // The new "C" at the front equals no other value, so the old rows keep their identities while
    // their indexes grow by one.
    EXPECT_EQ(ids(inserted).mid(1), ids(before));
    for (qsizetype i = 1; i < inserted.size(); ++i)
        EXPECT_EQ(inserted[i].index, before[i - 1].index + 1);

    const auto removed = stableDisplayValues(QStringList {"B", "A"});
    // Occurrences are counted afresh from the front: with the first "A" gone, the remaining one
    // has occurrence 0 instead of 1.
    EXPECT_EQ(ids(removed), (QList<ID> {{"B", 0}, {"A", 0}}));
}

TEST(StableDisplayValues, WorksForTableRows)
{
    const QStringList row {"a", "b"};
    // Here the value is itself a list, so whole rows are compared and the third repeats the first.
    const auto rows = stableDisplayValues(QList<QStringList> {row, {"c"}, row});
    EXPECT_EQ(rows[2].id.occurrence, 1);
    EXPECT_EQ(rows[2].id.value, row);
    EXPECT_NE(rows[0].id, rows[2].id);
}
