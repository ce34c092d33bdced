#pragma once

#include "ui/settings/LabeledRowsModel.h"
#include "ui/settings/LearnedRulesModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ReliabilityStore;
class RoutingObservationStore;
class RoutingPreferenceStore;

// The "Learned Preferences" page: the three learning switches, the learned rules, the on-device
// insights and the two resets. It owns no data: it reads the process's learning stores as they
// are when it is built and follows each store's changes. Every removal and confirmed reset
// reaches its store exactly once; a repeated request for a rule that is gone does nothing.
class LearnedPreferencesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool learningEnabled READ learningEnabled WRITE setLearningEnabled NOTIFY changed)
    Q_PROPERTY(bool keepContinuityDuringFollowUps READ keepContinuityDuringFollowUps WRITE
                   setKeepContinuityDuringFollowUps NOTIFY changed)
    Q_PROPERTY(bool preferFasterForShortQuestions READ preferFasterForShortQuestions WRITE
                   setPreferFasterForShortQuestions NOTIFY changed)
    Q_PROPERTY(LearnedRulesModel* rules READ rules CONSTANT)
    Q_PROPERTY(bool hasRules READ hasRules NOTIFY changed)
    Q_PROPERTY(LabeledRowsModel* insights READ insights CONSTANT)
    Q_PROPERTY(QString insightsFooter READ insightsFooter CONSTANT)
    Q_PROPERTY(bool confirmReset READ confirmReset NOTIFY confirmationsChanged)
    Q_PROPERTY(bool confirmResetInsights READ confirmResetInsights NOTIFY confirmationsChanged)
    // The application's version and build for the "App" row; the running build's by default.
    Q_PROPERTY(QString appVersion READ appVersion WRITE setAppVersion NOTIFY changed)
    Q_PROPERTY(QString appBuild READ appBuild WRITE setAppBuild NOTIFY changed)

public:
    explicit LearnedPreferencesModel(QObject* parent = nullptr);

    bool learningEnabled() const;
    void setLearningEnabled(bool on);
    bool keepContinuityDuringFollowUps() const;
    void setKeepContinuityDuringFollowUps(bool on);
    bool preferFasterForShortQuestions() const;
    void setPreferFasterForShortQuestions(bool on);

    LearnedRulesModel* rules() { return &m_rules; }
    bool hasRules() const { return m_rules.rowCount() > 0; }
    LabeledRowsModel* insights() { return &m_insights; }
    static QString insightsFooter();

    QString appVersion() const { return m_appVersion; }
    void setAppVersion(const QString& version);
    QString appBuild() const { return m_appBuild; }
    void setAppBuild(const QString& build);

    // "Not enough data" before the first automatic route, else the kept share as a percentage.
    QString arrText() const;
    // The stable share, " · ", stable "/" all repeated decisions.
    QString stabilityText() const;
    // The attempts alone before any, else attempts " · " percentage " recovered".
    QString rerouteText() const;
    QList<LabeledRow> insightRows() const;

    Q_INVOKABLE void removeRule(const QString& id);

    bool confirmReset() const { return m_confirmReset; }
    bool confirmResetInsights() const { return m_confirmResetInsights; }
    Q_INVOKABLE void requestReset();
    Q_INVOKABLE void requestResetInsights();
    // The dialog's answer: true resets, false keeps; either closes it. Only an open dialog acts.
    Q_INVOKABLE void answerReset(bool reset);
    Q_INVOKABLE void answerResetInsights(bool reset);

signals:
    void changed();
    void confirmationsChanged();

private:
    void refresh();

    QPointer<RoutingPreferenceStore> m_preferences;
    QPointer<ReliabilityStore> m_reliability;
    QPointer<RoutingObservationStore> m_observation;
    LearnedRulesModel m_rules;
    LabeledRowsModel m_insights;
    QString m_appVersion;
    QString m_appBuild;
    bool m_confirmReset = false;
    bool m_confirmResetInsights = false;
};
