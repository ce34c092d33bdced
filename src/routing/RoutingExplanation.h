#pragma once

#include "routing/RouteTimelineStep.h"

#include <QList>
#include <QString>
#include <QStringList>

// The plain-language account of a decision.
struct RoutingExplanation {
    QString summary; // one sentence
    QStringList bullets;
    QList<RouteTimelineStep> timeline; // in pipeline order

    friend bool operator==(const RoutingExplanation&, const RoutingExplanation&) = default;
};
