#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A streamed call that produced no meaningful text within its threshold.
class TTFTTimeoutError : public std::exception {
public:
    TTFTTimeoutError(double threshold, QString providerID, QString modelID);

    double threshold() const { return m_threshold; } // seconds
    const QString& providerID() const { return m_providerID; }
    const QString& modelID() const { return m_modelID; }

    // "No response began within 35s for openai": whole seconds, fraction cut off; the model
    // is not named.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    double m_threshold;
    QString m_providerID;
    QString m_modelID;
    QByteArray m_what;
};
