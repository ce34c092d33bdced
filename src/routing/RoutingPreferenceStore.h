#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <variant>

// What Vidod Urara has learned from the user: which provider they pick by hand for each kind of
// prompt, which models they banned from automatic routing, and two scoring habits. Every change
// is written to the preference store at once. Main thread only.
//
// The scorer and the routing engine read the banned models, the fast-short toggle and the
// continuity toggle straight from the preference store, so the keys and stored forms below are
// a contract with them.
class RoutingPreferenceStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool keepContinuityDuringFollowUps READ keepContinuityDuringFollowUps WRITE
                   setKeepContinuityDuringFollowUps NOTIFY changed)
    Q_PROPERTY(bool preferFasterForShortQuestions READ preferFasterForShortQuestions WRITE
                   setPreferFasterForShortQuestions NOTIFY changed)
    Q_PROPERTY(bool learningEnabled READ learningEnabled WRITE setLearningEnabled NOTIFY changed)
public:
    static inline const QString countsKey = QStringLiteral("routingPreferences.v2");
    static inline const QString legacyCountsKey = QStringLiteral("routingPreferences.v1"); // read once, never written
    static inline const QString avoidedKey = QStringLiteral("routingPreferences.avoidedModels");
    static inline const QString continuityKey = QStringLiteral("routingPreferences.keepContinuity");
    static inline const QString fastShortKey = QStringLiteral("routingPreferences.preferFastShort");
    static inline const QString learningEnabledKey = QStringLiteral("routingPreferences.learningEnabled");

    using Counts = QMap<QString, qint64>; // provider id -> manual picks

    struct Preference {
        QString providerID;
        QString explanation;
        friend bool operator==(const Preference&, const Preference&) = default;
    };

    struct LearnedRule {
        struct ProviderPreference {
            QString task; // the preference key, topic suffix included
            QString providerID;
            friend bool operator==(const ProviderPreference&, const ProviderPreference&) = default;
        };
        struct AvoidedModel {
            QString key;
            friend bool operator==(const AvoidedModel&, const AvoidedModel&) = default;
        };
        struct Continuity {
            friend bool operator==(const Continuity&, const Continuity&) = default;
        };
        struct FastShort {
            friend bool operator==(const FastShort&, const FastShort&) = default;
        };
        using Kind = std::variant<ProviderPreference, AvoidedModel, Continuity, FastShort>;

        QString id;
        QString title;
        QString detail;
        Kind kind;
        friend bool operator==(const LearnedRule&, const LearnedRule&) = default;
    };

    explicit RoutingPreferenceStore(QObject* parent = nullptr);

    static RoutingPreferenceStore* shared();
    static void install(RoutingPreferenceStore* store); // not owned

    // The stored continuity toggle (true when absent or not a Bool), read afresh on each call.
    static bool continuityPreferred();

    QMap<QString, Counts> providerCounts() const { return m_providerCounts; }
    QSet<QString> avoidedModels() const { return m_avoidedModels; }

    bool keepContinuityDuringFollowUps() const { return m_keepContinuity; }
    void setKeepContinuityDuringFollowUps(bool on);
    bool preferFasterForShortQuestions() const { return m_preferFastShort; }
    void setPreferFasterForShortQuestions(bool on);
    bool learningEnabled() const { return m_learningEnabled; }
    void setLearningEnabled(bool on);

    // The provider picked at least twice for prompts of this kind. Not gated by learning: picks
    // counted earlier keep steering routing while learning is off.
    std::optional<Preference> preferredProvider(const QString& prompt) const;
    void recordOverride(const QString& prompt, const QString& providerID);
    void avoidModel(const QString& providerID, const QString& modelID);

    QList<LearnedRule> rules() const;
    void removeRule(const LearnedRule& rule);
    void resetAll(); // learning toggle and the legacy counts stay

    // The task's raw value, followed by "|swift", "|translate" or "|code" when the prompt names
    // a topic of that group (groups tested in that order).
    static QString preferenceKey(const QString& taskRawValue, const QString& prompt);

signals:
    void changed();

private:
    void reload();
    void persist();
    void persistAvoided();
    static std::optional<std::pair<QString, qint64>> topProvider(const Counts& counts);

    QMap<QString, Counts> m_providerCounts;
    QSet<QString> m_avoidedModels;
    bool m_keepContinuity = true;
    bool m_preferFastShort = false;
    bool m_learningEnabled = true;
};
