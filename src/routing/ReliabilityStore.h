#pragma once

#include <QObject>
#include <QString>
#include <optional>

// Running counts of how Vidod Urara decisions fare on this device. The counts only grow; each
// change is written to the preference store at once. Main thread only.
class ReliabilityStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 autoRoutedCount READ autoRoutedCount NOTIFY changed)
    Q_PROPERTY(qint64 immediateOverrideCount READ immediateOverrideCount NOTIFY changed)
    Q_PROPERTY(qint64 rerouteCount READ rerouteCount NOTIFY changed)
public:
    static inline const QString autoKey = QStringLiteral("reliability.autoRouted");
    static inline const QString overrideKey = QStringLiteral("reliability.immediateOverrides");
    static inline const QString rerouteKey = QStringLiteral("reliability.reroutes");

    explicit ReliabilityStore(QObject* parent = nullptr);

    static ReliabilityStore* shared();
    static void install(ReliabilityStore* store); // not owned

    qint64 autoRoutedCount() const { return m_autoRouted; }
    qint64 immediateOverrideCount() const { return m_immediateOverrides; }
    qint64 rerouteCount() const { return m_reroutes; }

    void recordAutoRoute();
    void recordImmediateOverride();
    void recordReroute(const QString& from, const QString& to); // the routes are not kept

    // The share of automatic routes the user kept; none before the first one.
    std::optional<double> acceptedRoutingRate() const;

signals:
    void changed();

private:
    void increment(qint64& counter, const QString& key);

    qint64 m_autoRouted = 0;
    qint64 m_immediateOverrides = 0;
    qint64 m_reroutes = 0;
};
