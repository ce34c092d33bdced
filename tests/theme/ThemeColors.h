#pragma once

#include "theme/ThemeColor.h"

#include <gtest/gtest.h>

// A colour written as the themes write it, for the theme tests' tables, and compared as stored.
inline ThemeColor hex(const char16_t* text, double alpha = 1)
{
    return ThemeColor::fromHex(text, alpha);
}

inline void expectColor(const ThemeColor& actual, const ThemeColor& expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-12);
    EXPECT_NEAR(actual.g, expected.g, 1e-12);
    EXPECT_NEAR(actual.b, expected.b, 1e-12);
    EXPECT_NEAR(actual.a, expected.a, 1e-12);
}
