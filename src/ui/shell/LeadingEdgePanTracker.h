#pragma once

#include <QObject>
#include <qqmlintegration.h>

// Turns the phases of a drag on the leading-edge strip into horizontal translation and velocity
// reports: `changed` while it moves, `ended` once when it ends, is cancelled or fails, both
// negated for right-to-left. No direction filter or threshold lives here; the receiver
// interprets the numbers. Removing the strip mid-drag (`dismantle`) ends the drag exactly once
// with the last values, and what the removed drag still reports afterwards is dropped.
class LeadingEdgePanTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isRightToLeft READ isRightToLeft WRITE setIsRightToLeft NOTIFY isRightToLeftChanged)
    Q_PROPERTY(bool isTracking READ isTracking NOTIFY trackingChanged)
public:
    enum class PanPhase { possible, began, changed, ended, cancelled, failed };
    Q_ENUM(PanPhase)

    explicit LeadingEdgePanTracker(QObject* parent = nullptr);
    ~LeadingEdgePanTracker() override;

    bool isRightToLeft() const { return m_isRightToLeft; }
    void setIsRightToLeft(bool rtl);
    bool isTracking() const { return m_isTracking; }
    double lastTranslation() const { return m_lastTranslation; }
    double lastVelocity() const { return m_lastVelocity; }

    // One report from the drag recogniser, in its own view's coordinates.
    Q_INVOKABLE void handle(LeadingEdgePanTracker::PanPhase phase, double translation, double velocity);
    // The same for views, which cannot name the phases.
    Q_INVOKABLE void reportBegin(double translation, double velocity) { handle(PanPhase::began, translation, velocity); }
    Q_INVOKABLE void reportMove(double translation, double velocity) { handle(PanPhase::changed, translation, velocity); }
    Q_INVOKABLE void reportEnd(double translation, double velocity) { handle(PanPhase::ended, translation, velocity); }
    // The strip goes away.
    Q_INVOKABLE void dismantle();

signals:
    void isRightToLeftChanged();
    void trackingChanged();
    void changed(double translation);
    void ended(double translation, double velocity);

private:
    void setTracking(bool tracking);

    bool m_isRightToLeft = false;
    bool m_isTracking = false;
    bool m_dismantled = false; // until the next drag begins
    double m_lastTranslation = 0;
    double m_lastVelocity = 0;
};
