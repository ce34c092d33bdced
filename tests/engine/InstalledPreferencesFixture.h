#pragma once

#include "platform/PreferenceStore.h"

#include <gtest/gtest.h>

// A fresh in-memory preference store installed as PreferenceStore::shared() for one test.
class InstalledPreferencesFixture : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::install(&store); }
    void TearDown() override { PreferenceStore::install(nullptr); }
    PreferenceStore store;
};
