#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

// Recent first-token times per model key ("provider|model"), kept in the preference store, and
// the watchdog threshold drawn from them. Called from every streamed call at once, so every
// access is serialised.
class TTFTMetricsStore {
public:
    static constexpr int maxSamples = 20;
    static inline const QString defaultsKey = QStringLiteral("smartRoute.ttftSamples.v1");

    TTFTMetricsStore(); // loads the stored samples; anything unreadable loads as none

    static TTFTMetricsStore* shared();
    static void install(TTFTMetricsStore* store); // not owned

    // Seconds to wait for meaningful text: the provider's base until three samples exist, then
    // 1.75 × the 0.75 quantile, never below the base and never above 45 s.
    double threshold(const QString& providerID, const QString& modelID) const;
    // Keeps times strictly between 0 and 120 s; the newest 20 per key.
    void record(const QString& providerID, const QString& modelID, double ttft);

    QList<double> samples(const QString& providerID, const QString& modelID) const;

private:
    QByteArray encoded() const; // with m_mutex held
    // Writes outside the data lock (a preference listener may call back in), newest state last.
    void persist(const QByteArray& bytes, quint64 version);

    mutable QMutex m_mutex;
    QHash<QString, QList<double>> m_samples; // oldest first
    quint64 m_version = 0;
    QMutex m_writeMutex;
    quint64 m_writtenVersion = 0;
};
