/*
 * Composes the banner's words from a routing decision. The detail line and the spoken label are
 * built from the same small functions, so a wording changed there reaches both.
 */
#include "ui/models/RouteBannerText.h"

#include "chat/ModelDisplayName.h"
#include "chat/ProviderBrand.h"
#include "routing/RoutingDecision.h"

namespace {
const QString dot = QStringLiteral(" \u00B7 ");
}

namespace RouteBannerText {
QString modeLabel(SmartRouteMode mode)
{
    const QString smart = QStringLiteral("Smart");
    // Balanced adds no mode name; other modes follow the dot.
    return mode == SmartRouteMode::Balanced ? smart : smart + dot + userLabel(mode);
}

QString modelName(const RoutingDecision& decision) { return ModelDisplayName::friendly(decision.modelID); }

QString providerName(const RoutingDecision& decision) { return ProviderBrand::friendlyNameForID(decision.providerID); }

QString detailLine(const RoutingDecision& decision) { return providerName(decision) + dot + modeLabel(decision.mode); }

QString accessibilityLabel(const RoutingDecision& decision)
{
    // A mode other than balanced keeps its dot inside the last part.
    return QStringList{providerName(decision), modelName(decision), modeLabel(decision.mode)}.join(QStringLiteral(", "));
}
}
