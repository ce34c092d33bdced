/*
 * Builds the message once, so what() can return a pointer into stored bytes.
 */
#include "routing/TTFTTimeoutError.h"

#include <cmath>

// m_what must stay declared after the members that errorDescription() reads.
TTFTTimeoutError::TTFTTimeoutError(double threshold, QString providerID, QString modelID)
    : m_threshold(threshold), m_providerID(std::move(providerID)), m_modelID(std::move(modelID)),
      m_what(errorDescription().toUtf8())
{
}

QString TTFTTimeoutError::errorDescription() const
{
    return QStringLiteral("No response began within ") + QString::number(qint64(std::trunc(m_threshold)))
        + QStringLiteral("s for ") + m_providerID;
}
