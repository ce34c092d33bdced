/*
 * Checks which writes made through CloudPrefs::set reach the fixture's preference store, by
 * reading the store back after the calls.
 */
#include "engine/CloudPrefs.h"

#include "InstalledPreferencesFixture.h"

#include <gtest/gtest.h>

using CloudPrefsTest = InstalledPreferencesFixture;

TEST_F(CloudPrefsTest, OnlyMirroredKeysAreWritten)
{
    CloudPrefs::set(QStringLiteral("dark"), "themeMode");
    CloudPrefs::set(true, "toolsEnabled");
    EXPECT_EQ(store.stringValue("themeMode"), QStringLiteral("dark"));
    EXPECT_EQ(store.boolValue("toolsEnabled"), true);

    store.setValue("hasCompletedOnboarding", true);
    // This key is not mirrored, so the call must leave the true stored just above untouched.
    CloudPrefs::set(false, "hasCompletedOnboarding"); // callers write their own value first
    EXPECT_EQ(store.boolValue("hasCompletedOnboarding"), true);
    // Keys match by exact case, so "light" must land under neither spelling.
    CloudPrefs::set(QStringLiteral("light"), "ThemeMode");
    EXPECT_FALSE(store.contains("ThemeMode"));
    EXPECT_EQ(store.stringValue("themeMode"), QStringLiteral("dark"));
}

TEST_F(CloudPrefsTest, AMissingValueRemovesTheKey)
{
    store.setValue("customModel", QStringLiteral("gpt-4o-mini"));
    CloudPrefs::set(QVariant(), "customModel");
    EXPECT_FALSE(store.contains("customModel"));
}
