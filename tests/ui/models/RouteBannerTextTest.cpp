/*
 * Checks the wording that announces a routing decision: the label of each listed mode, then the
 * visible line and the accessibility label built from one sample decision.
 */
#include "ui/models/RouteBannerText.h"

#include "routing/RoutingDecision.h"

#include <gtest/gtest.h>

TEST(RouteBannerText, ModeLabelsAndTheBannerLines)
{
    const QList<std::pair<SmartRouteMode, QString>> labels = {
        {SmartRouteMode::Balanced, "Smart"},
        {SmartRouteMode::Best, "Smart \u00B7 Best"},
        {SmartRouteMode::Fast, "Smart \u00B7 Fast"},
        {SmartRouteMode::Budget, "Smart \u00B7 Budget"},
        {SmartRouteMode::PrivateMode, "Smart \u00B7 Private"},
        {SmartRouteMode::Coding, "Smart \u00B7 Coding"},
    };
    for (const auto& [mode, label] : labels)
        EXPECT_EQ(RouteBannerText::modeLabel(mode), label);

    RoutingDecision decision;
    decision.providerID = QStringLiteral("openai");
    decision.modelID = QStringLiteral("gpt-5.4");
    decision.mode = SmartRouteMode::PrivateMode;
    // The mode label brings its own middle dot, so the line shows two of them.
    EXPECT_EQ(RouteBannerText::detailLine(decision), QStringLiteral("OpenAI \u00B7 Smart \u00B7 Private"));
    // Commas separate the parts here. The model text comes from modelName, so this check does not
    // fix how the model id is displayed.
    EXPECT_EQ(RouteBannerText::accessibilityLabel(decision),
              QStringLiteral("OpenAI, ") + RouteBannerText::modelName(decision) + QStringLiteral(", Smart \u00B7 Private"));
}
