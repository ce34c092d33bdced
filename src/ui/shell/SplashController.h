#pragma once

#include "ui/kit/QuorMotion.h"

#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

// The launch splash's state and timeline. Each step sets its fields to their end values; the view
// animates every field along the curve of the step that moved it, so the state here is always
// where the pieces are headed. Time comes from Clock::shared(): `poll()` runs every step that is
// due, and a timer calls it when the next one is, so a test moves a manual clock and polls.
// Main thread only.
class SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double haloTrim MEMBER m_haloTrim NOTIFY stateChanged)
    Q_PROPERTY(double haloRotation MEMBER m_haloRotation NOTIFY stateChanged)
    Q_PROPERTY(double iconOpacity MEMBER m_iconOpacity NOTIFY stateChanged)
    Q_PROPERTY(double iconScale MEMBER m_iconScale NOTIFY stateChanged)
    Q_PROPERTY(double iconRotation MEMBER m_iconRotation NOTIFY stateChanged)
    Q_PROPERTY(double iconBlur MEMBER m_iconBlur NOTIFY stateChanged)
    Q_PROPERTY(double iconYOffset MEMBER m_iconYOffset NOTIFY stateChanged)
    Q_PROPERTY(double shineX MEMBER m_shineX NOTIFY stateChanged)
    Q_PROPERTY(double sparkleOpacity MEMBER m_sparkleOpacity NOTIFY stateChanged)
    Q_PROPERTY(double sparkleScale MEMBER m_sparkleScale NOTIFY stateChanged)
    Q_PROPERTY(double quorOpacity MEMBER m_quorOpacity NOTIFY stateChanged)
    Q_PROPERTY(double quorOffset MEMBER m_quorOffset NOTIFY stateChanged)
    Q_PROPERTY(double quorBlur MEMBER m_quorBlur NOTIFY stateChanged)
    Q_PROPERTY(double spanOpacity MEMBER m_spanOpacity NOTIFY stateChanged)
    Q_PROPERTY(double spanOffset MEMBER m_spanOffset NOTIFY stateChanged)
    Q_PROPERTY(double spanBlur MEMBER m_spanBlur NOTIFY stateChanged)
    Q_PROPERTY(double agentsOpacity MEMBER m_agentsOpacity NOTIFY stateChanged)
    Q_PROPERTY(double agentsOffset MEMBER m_agentsOffset NOTIFY stateChanged)
    Q_PROPERTY(double agentsBlur MEMBER m_agentsBlur NOTIFY stateChanged)
    Q_PROPERTY(double typingProgress MEMBER m_typingProgress NOTIFY stateChanged)
    Q_PROPERTY(double connectorProgress MEMBER m_connectorProgress NOTIFY stateChanged)
    Q_PROPERTY(bool floating MEMBER m_floating NOTIFY stateChanged)
    Q_PROPERTY(bool didFinish MEMBER m_didFinish NOTIFY stateChanged)
    // False once the final state was applied at once: the view then moves nothing. Announced on
    // its own, before the final state, so the view has stopped animating when the values jump.
    Q_PROPERTY(bool animated MEMBER m_animated NOTIFY animatedChanged)
    // The curves of the steps, for the view's animations.
    Q_PROPERTY(QuorSpringCurve haloCurve READ haloCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve iconCurve READ iconCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve shineCurve READ shineCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve sparkleCurve READ sparkleCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve wordCurve READ wordCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve taglineCurve READ taglineCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve typingCurve READ typingCurve CONSTANT)
    Q_PROPERTY(QuorSpringCurve floatCurve READ floatCurve CONSTANT)
public:
    static constexpr int finishMs = 1760;
    static constexpr int reducedFinishMs = 850;

    explicit SplashController(QObject* parent = nullptr);

    // Starts the timeline once (later calls, and calls after finishing, do nothing). Reduce
    // Motion is read here only: on, the final state shows at once and the splash finishes after
    // 850 ms; off, the animated steps run and it finishes at 1,760 ms.
    Q_INVOKABLE void runSequence(bool reduceMotion);
    // Every animated field at its end value, at once; `floating` and `didFinish` stay.
    Q_INVOKABLE void applyFinalState();
    // Sets `didFinish` and emits `finished`, the first time only. A click finishes this way.
    Q_INVOKABLE void finish();
    // Runs every step due by now on Clock::shared().
    Q_INVOKABLE void poll();

    bool didFinish() const { return m_didFinish; }
    bool floating() const { return m_floating; }
    bool animated() const { return m_animated; }
    double field(const char* name) const { return property(name).toDouble(); }

    static QuorSpringCurve haloCurve();
    static QuorSpringCurve iconCurve();
    static QuorSpringCurve shineCurve();
    static QuorSpringCurve sparkleCurve();
    static QuorSpringCurve wordCurve();
    static QuorSpringCurve taglineCurve();
    static QuorSpringCurve typingCurve();
    static QuorSpringCurve floatCurve();

signals:
    void animatedChanged();
    void stateChanged();
    void finished();

private:
    struct Step {
        int atMs;
        std::function<void()> apply;
    };
    void schedule();

    double m_haloTrim = 0;
    double m_haloRotation = -45;
    double m_iconOpacity = 0;
    double m_iconScale = 0.56;
    double m_iconRotation = -10;
    double m_iconBlur = 12;
    double m_iconYOffset = 22;
    double m_shineX = -1.6;
    double m_sparkleOpacity = 0;
    double m_sparkleScale = 0.35;
    double m_quorOpacity = 0;
    double m_quorOffset = -18;
    double m_quorBlur = 7;
    double m_spanOpacity = 0;
    double m_spanOffset = 18;
    double m_spanBlur = 7;
    double m_agentsOpacity = 0;
    double m_agentsOffset = 18;
    double m_agentsBlur = 8;
    double m_typingProgress = 0;
    double m_connectorProgress = 0;
    bool m_floating = false;
    bool m_didFinish = false;
    bool m_animated = true;

    bool m_started = false;
    qint64 m_startMs = 0;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QTimer m_timer;
};
