#include "ui/settings/DisplayFormat.h"

#include <gtest/gtest.h>

// The test programs run in the C locale, which the formats read as en_US.
TEST(DisplayFormat, PercentHasNoFractionDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0.8, "80%"}, {0.75, "75%"}, {0.0, "0%"}, {1.0, "100%"}, {2.0 / 3.0, "67%"}, {0.001, "0%"},
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(DisplayFormat::percent(fraction), QString::fromUtf8(text)) << fraction;
}

TEST(DisplayFormat, IntegerIsGroupedAndExact)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1234, "1,234"}, {-1234567, "-1,234,567"},
        // Past 2^53: a count is never rounded through a double.
        {9007199254740993, "9,007,199,254,740,993"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DisplayFormat::integer(value), QString::fromUtf8(text)) << value;
}

TEST(DisplayFormat, DollarsKeepTheGivenFractionDigits)
{
    EXPECT_EQ(DisplayFormat::usd(0.5, 2, 3), QStringLiteral("$0.50"));
    EXPECT_EQ(DisplayFormat::usd(12.3456, 2, 4), QStringLiteral("$12.3456"));
    EXPECT_EQ(DisplayFormat::usd(1234.5, 0, 0), QStringLiteral("$1,234"));
}
