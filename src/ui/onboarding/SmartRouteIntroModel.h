#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AgentEngine;
class OneShotTimer;

// The one-time Vidod Urara introduction: a short self-running script (ask, route, chosen, then
// the Continue button) and its finish, which switches Vidod Urara on. Its steps are timed by the
// installed TimerSource; a finished or destroyed model leaves no timer behind.
class SmartRouteIntroModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* engine READ engineObject WRITE setEngineObject NOTIFY engineChanged)
    Q_PROPERTY(Beat beat READ beat NOTIFY beatChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY beatChanged)
    Q_PROPERTY(bool showsRouteCard READ showsRouteCard NOTIFY beatChanged)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY beatChanged)
    Q_PROPERTY(double markOpacity READ markOpacity NOTIFY beatChanged)
    Q_PROPERTY(double markScale READ markScale NOTIFY beatChanged)
    // The bar's target: the view eases towards it.
    Q_PROPERTY(double routeProgress READ routeProgress NOTIFY routeProgressChanged)
    Q_PROPERTY(bool showActions READ showActions NOTIFY showActionsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex CONSTANT)
    Q_PROPERTY(QStringList candidates READ candidates CONSTANT)
    // The backdrop, and the Continue button's label on the yellow capsule.
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor actionLabel READ actionLabel CONSTANT)
public:
    enum class Beat { Idle = 0, Ask = 1, Route = 2, Chosen = 3 };
    Q_ENUM(Beat)

    static constexpr int routeDelayMs = 550;
    static constexpr int chosenDelayMs = 950;
    static constexpr int actionsDelayMs = 450;

    explicit SmartRouteIntroModel(QObject* parent = nullptr);
    ~SmartRouteIntroModel() override;

    // No beat for a raw value outside 0...3.
    static std::optional<Beat> beatFromRaw(int raw);
    // The headline of a beat, shown as it stands (not translated).
    static QString headlineFor(Beat beat);

    QObject* engineObject() const;
    void setEngineObject(QObject* engine);
    void setEngine(AgentEngine* engine);

    Beat beat() const { return m_beat; }
    QString headline() const { return headlineFor(m_beat); }
    bool showsRouteCard() const { return m_beat >= Beat::Route; }
    bool showsBadge() const { return m_beat >= Beat::Chosen; }
    double markOpacity() const { return m_beat >= Beat::Ask ? 0.9 : 1.0; }
    double markScale() const { return m_beat >= Beat::Ask ? 0.92 : 1.0; }
    double routeProgress() const { return m_routeProgress; }
    bool showActions() const { return m_showActions; }
    int selectedIndex() const { return 1; }
    QStringList candidates() const;
    QColor ink() const { return QColor::fromRgbF(0.06f, 0.07f, 0.09f); }
    QColor actionLabel() const { return QColor::fromRgbF(0.08f, 0.08f, 0.10f); }

    // How the candidate at `index` shows in `beat` (the view passes the beat, so its bindings
    // follow it): the chosen one is highlighted only in the chosen beat.
    Q_INVOKABLE bool isHighlighted(int index, int beat) const;
    Q_INVOKABLE double logoScale(int index, int beat) const;
    Q_INVOKABLE double logoOpacity(int index, int beat) const;
    // The fill of a bar `barWidth` wide at `progress`: never narrower than 10.
    Q_INVOKABLE static double fillWidth(double barWidth, double progress);

    // Runs the script, each time the view comes on screen. With Reduce Motion it lands on the
    // chosen beat with a full bar and the button at once; otherwise ask now, route (and the
    // bar's target) 550 ms later, chosen 950 ms after that, the button 450 ms after that.
    Q_INVOKABLE void start(bool reduceMotion);
    // "Skip" and "Continue": Vidod Urara on, one haptic tap, then `finished()`. Only the first
    // call counts; the script stops.
    Q_INVOKABLE void finish();

signals:
    void engineChanged();
    void beatChanged();
    void routeProgressChanged();
    void showActionsChanged();
    void finished();

private:
    void setBeat(Beat beat);
    void setRouteProgress(double progress);
    void setShowActions(bool show);
    void after(int delayMs, void (SmartRouteIntroModel::*step)());
    void stepRoute();
    void stepChosen();
    void stepActions();

    QPointer<AgentEngine> m_engine;
    std::unique_ptr<OneShotTimer> m_timer;
    Beat m_beat = Beat::Idle;
    double m_routeProgress = 0;
    bool m_showActions = false;
    bool m_finished = false;
};
