#include "ui/models/CompactModelRowLayout.h"
#include "ui/models/ProviderSectionHeaderLayout.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {
using Status = ProviderConnectionStatus;
using Header = ProviderSectionHeaderLayout;

TEST(ProviderSectionHeader, StatusLabelActionAndSpokenTextPerStatus)
{
    const struct {
        const char* name;
        Status status;
        bool canToggle, hasAction;
        QString labelKind, labelText, labelRole;
        QString action;
        QString spoken, hint;
    } cases[] = {
        {"connected", Status::connected(), false, false, "symbol", "checkmark.circle.fill", "ok", "",
         "OpenAI, GPT models, Connected", ""},
        {"connected with action", Status::connected(), true, true, "symbol", "checkmark.circle.fill", "ok", "Key",
         "OpenAI, GPT models, Connected", "Expand models"},
        {"setup required", Status::setupRequired(), false, false, "none", "", "", "Add Key",
         "OpenAI, GPT models, Add Key", "Opens provider setup"},
        {"setup required with toggle", Status::setupRequired(), true, true, "none", "", "", "Add Key",
         "OpenAI, GPT models, Add Key", "Expand models"},
        {"on device", Status::onDevice(), false, true, "text", "On Device", "secondary", "",
         "OpenAI, GPT models, On Device", ""},
        {"available", Status::available(), false, false, "text", "Ready", "ok", "", "OpenAI, GPT models, Ready", ""},
        {"available with action", Status::available(), false, true, "text", "Ready", "ok", "Key",
         "OpenAI, GPT models, Ready", ""},
        {"manage", Status::manage(), false, false, "none", "", "", "Manage", "OpenAI, GPT models, Manage", ""},
        {"manage with toggle", Status::manage(), true, true, "none", "", "", "Manage", "OpenAI, GPT models, Manage",
         "Expand models"},
        {"unavailable", Status::unavailable("Needs a newer system"), true, true, "text", "Needs a newer system",
         "orange", "", "OpenAI, GPT models, Needs a newer system", "Expand models"},
        {"unavailable, empty reason", Status::unavailable(""), false, false, "text", "", "orange", "",
         "OpenAI, GPT models, ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Header::Layout layout = Header::compute("OpenAI", "GPT models", c.status, false, c.canToggle, c.hasAction);
        EXPECT_EQ(layout.labelKind, c.labelKind);
        EXPECT_EQ(layout.labelText, c.labelText);
        EXPECT_EQ(layout.labelRole, c.labelRole);
        EXPECT_EQ(layout.actionTitle, c.action);
        EXPECT_EQ(layout.accessibleName, c.spoken);
        EXPECT_EQ(layout.accessibleDescription, c.hint);
    }

    EXPECT_EQ(Header::compute("A", "B", Status::onDevice(), true, true, false).accessibleDescription,
              "Collapse models");
    const Header::Layout reason = Header::compute("A", "B", Status::unavailable("x"), false, false, false);
    EXPECT_EQ(reason.labelTextStyle, "caption2");
    EXPECT_EQ(reason.labelMaximumLines, 2);
    EXPECT_TRUE(Header::compute("A", "B", Status::setupRequired(), false, false, false).actionProminent);
    EXPECT_FALSE(Header::compute("A", "B", Status::connected(), false, false, true).actionProminent);

    EXPECT_EQ(Status::unavailable("a"), Status::unavailable("a"));
    EXPECT_NE(Status::unavailable("a"), Status::unavailable("b"));
    EXPECT_NE(Status::connected(), Status::available());
    EXPECT_EQ(Status::fromName("unavailable", "why"), Status::unavailable("why"));
    EXPECT_EQ(Status::fromName("manage", "ignored"), Status::manage());
    EXPECT_EQ(Status::fromName("Manage"), std::nullopt);
}

TEST(CompactModelRow, BadgesFadingAndSpokenText)
{
    using C = ModelCapability;
    const auto row = CompactModelRowLayout::compute;

    const CompactModelRowLayout::Layout bare = row("GPT-4o", "General-purpose model", {}, false, false);
    EXPECT_FALSE(bare.showsBadgeRow);
    EXPECT_DOUBLE_EQ(bare.opacity, 1.0);
    EXPECT_EQ(bare.accessibleName, "GPT-4o. General-purpose model.");

    const CompactModelRowLayout::Layout four =
        row("M", "D", {C::fast, C::reasoning, C::coding, C::vision}, false, true);
    EXPECT_TRUE(four.showsBadgeRow);
    EXPECT_EQ(four.visibleBadges, (QList<C>{C::fast, C::reasoning, C::coding}));
    EXPECT_EQ(four.accessibleName, "M. D. Fast, Reasoning, Coding, and Vision. Requires API key.");
    EXPECT_DOUBLE_EQ(four.opacity, 0.75);

    const CompactModelRowLayout::Layout chosen = row("M", "D", {C::tools}, true, true);
    EXPECT_DOUBLE_EQ(chosen.opacity, 0.75);
    EXPECT_EQ(chosen.accessibleName, "M. D. Tools. Selected.");

    CompactModelRowLayout bound;
    bound.setProperty("title", QStringLiteral("M"));
    bound.setProperty("description", QStringLiteral("D"));
    bound.setProperty("badges", QStringList{"fast", "Tools", "preview", "vision", "coding"});
    EXPECT_EQ(bound.visibleBadges(), (QStringList{"fast", "preview", "vision"}));
}
}
