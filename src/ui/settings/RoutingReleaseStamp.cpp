/*
 * Gathers the application's version and build with the fixed routing constants into labelled rows;
 * the default constructor only supplies the running application's values to the other one.
 */
#include "ui/settings/RoutingReleaseStamp.h"

#include "routing/RoutingEngine.h"
#include "routing/SmartRoutePolicyManifest.h"

RoutingReleaseStamp::RoutingReleaseStamp()
    : RoutingReleaseStamp(SmartRoutePolicyManifest::appMarketingVersion(), SmartRoutePolicyManifest::appBuild())
{
}

RoutingReleaseStamp::RoutingReleaseStamp(const QString& version, const QString& build)
    : m_version(SmartRoutePolicyManifest::stamp(version)), m_build(SmartRoutePolicyManifest::stamp(build))
{
}

// Both parts were already stamped in the constructor, so with neither known the text reads "—
// (—)".
QString RoutingReleaseStamp::appText() const { return m_version + QStringLiteral(" (") + m_build + QLatin1Char(')'); }

QList<LabeledRow> RoutingReleaseStamp::rows() const
{
    return {
        {QStringLiteral("App"), appText()},
        {QStringLiteral("Policy"), RoutingEngine::policyVersion, true},
        {QStringLiteral("Catalog"), catalogVersion},
        {QStringLiteral("Observation epoch"), QString::number(observationEpoch)},
        {QStringLiteral("Policy changes"), policyChanges},
    };
}
