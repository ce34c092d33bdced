/*
 * Keeps a sliding window of first-token times per provider and model and derives a wait limit from
 * it. The constructor loads the stored JSON once; after that the map in memory leads, and each
 * accepted record() encodes all of it for storage. The snapshot and its version are taken under
 * the data lock, which is released before persist() takes the write lock.
 */
#include "routing/TTFTMetricsStore.h"

#include "platform/PreferenceStore.h"
#include "routing/ProcessInstance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>

namespace {
QString modelKey(const QString& providerID, const QString& modelID) { return providerID + QLatin1Char('|') + modelID; }

// Seconds, matched by exact, case-sensitive ID; an unlisted provider gets 10.
double baseThreshold(const QString& providerID)
{
    if (providerID == QLatin1String("groq"))
        return 4;
    if (providerID == QLatin1String("deepseek") || providerID == QLatin1String("mistral")
        || providerID == QLatin1String("gemini"))
        return 8;
    if (providerID == QLatin1String("custom"))
        return 12;
    return 10;
}

// The stored form: a JSON object of model keys to arrays of seconds. Anything else is none.
std::optional<QHash<QString, QList<double>>> decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QHash<QString, QList<double>> samples;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isArray())
            return std::nullopt;
        QList<double> times;
        for (const QJsonValue& value : it.value().toArray()) {
            if (!value.isDouble())
                return std::nullopt;
            times.append(value.toDouble());
        }
        samples.insert(it.key(), times);
    }
    return samples;
}
}

TTFTMetricsStore::TTFTMetricsStore()
{
    // decode() is all or nothing: one non-numeric entry drops the samples of every model.
    if (auto bytes = PreferenceStore::shared()->bytesValue(defaultsKey)) {
        if (auto samples = decode(*bytes))
            m_samples = *samples;
    }
}

TTFTMetricsStore* TTFTMetricsStore::shared() { return ProcessInstance<TTFTMetricsStore>::shared(); }
void TTFTMetricsStore::install(TTFTMetricsStore* store) { ProcessInstance<TTFTMetricsStore>::install(store); }

double TTFTMetricsStore::threshold(const QString& providerID, const QString& modelID) const
{
    QList<double> samples;
    {
        QMutexLocker locker(&m_mutex);
        // Copied out so that sorting neither reorders the stored history nor holds the lock.
        samples = m_samples.value(modelKey(providerID, modelID));
    }
    const double base = baseThreshold(providerID);
    if (samples.size() < 3)
        return base;
    std::sort(samples.begin(), samples.end());
    // The index is cut to a whole number: 20 samples give 19 × 0.75 = 14.25, so index 14; 3
    // samples give 1.5, so index 1, the median.
    const double quantile = samples.at(qsizetype(double(samples.size() - 1) * 0.75));
    // With base 4, a quantile of 2 s gives max(4, 3.5) = 4, and one of 30 s gives 52.5, cut to 45.
    return std::min(std::max(base, 1.75 * quantile), 45.0);
}

void TTFTMetricsStore::record(const QString& providerID, const QString& modelID, double ttft)
{
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(ttft > 0 && ttft < 120))
        return;
    QByteArray bytes;
    quint64 version = 0;
    {
        QMutexLocker locker(&m_mutex);
        QList<double>& samples = m_samples[modelKey(providerID, modelID)];
        samples.append(ttft);
        if (samples.size() > maxSamples)
            samples.remove(0, samples.size() - maxSamples);
        // Encoded in the same locked section as the version step, so a higher version means a
        // later state.
        bytes = encoded();
        version = ++m_version;
    }
    persist(bytes, version);
}

QList<double> TTFTMetricsStore::samples(const QString& providerID, const QString& modelID) const
{
    QMutexLocker locker(&m_mutex);
    return m_samples.value(modelKey(providerID, modelID));
}

QByteArray TTFTMetricsStore::encoded() const
{
    QJsonObject object;
    for (auto it = m_samples.cbegin(); it != m_samples.cend(); ++it) {
        QJsonArray times;
        for (double time : it.value())
            times.append(time);
        object.insert(it.key(), times);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void TTFTMetricsStore::persist(const QByteArray& bytes, quint64 version)
{
    QMutexLocker locker(&m_writeMutex);
    // Two records can get here in reverse order: once version 6 is written, version 5 is dropped,
    // and its sample was already in the map when 6 was encoded.
    if (version <= m_writtenVersion)
        return; // a newer state is already stored
    PreferenceStore::shared()->setValue(defaultsKey, bytes);
    m_writtenVersion = version;
}
