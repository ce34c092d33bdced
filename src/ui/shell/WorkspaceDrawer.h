#pragma once

#include "ui/kit/QuorMotion.h"
#include "ui/shell/HistoryDrawerProgress.h"

#include <QObject>
#include <functional>
#include <qqmlintegration.h>

// The history drawer's state and rules. One number, `progress` (0 closed, 1 open; past either end
// while a drag rubber-bands), lays out the whole workspace; the open flag, a drag on the chat
// column, a drag from the window's leading edge and taps on the chat side move it, and every move
// ends in a settle. `QuorWorkspaceContainer` draws what this says.
//
// `progress` is the value a settle heads for: it jumps to the target when the settle starts and
// `progressAnimated` tells the view to animate there along `curve`. A settle's completion, after
// 0.45 s (0.18 s under Reduce Motion), pins the value and ends `isSettling`, but only while no
// later settle or drag started (`settleGeneration` unchanged) and no drag runs.
class WorkspaceDrawer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen NOTIFY isOpenChanged)
    Q_PROPERTY(double containerWidth READ containerWidth WRITE setContainerWidth NOTIFY changed)
    Q_PROPERTY(bool regular READ regular WRITE setRegular NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft WRITE setRightToLeft NOTIFY changed)

    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool progressAnimated READ progressAnimated NOTIFY progressChanged)
    Q_PROPERTY(QuorSpringCurve curve READ curve NOTIFY progressChanged)
    Q_PROPERTY(double p READ p NOTIFY progressChanged)
    Q_PROPERTY(double drawerWidth READ drawerWidth NOTIFY changed)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY changed)
    Q_PROPERTY(bool isSettling READ isSettling NOTIFY changed)
    Q_PROPERTY(int settleGeneration READ settleGeneration NOTIFY changed)
    Q_PROPERTY(int sidebarResetGeneration READ sidebarResetGeneration NOTIFY changed)
    Q_PROPERTY(bool sidebarInteractive READ sidebarInteractive NOTIFY changed)

    // What is present and what takes input, from the settled value of `p`.
    Q_PROPERTY(bool showsHairline READ showsHairline NOTIFY changed)
    Q_PROPERTY(bool chatContentInteractive READ chatContentInteractive NOTIFY changed)
    Q_PROPERTY(bool showsTapCatcher READ showsTapCatcher NOTIFY changed)
    Q_PROPERTY(bool chatHiddenFromAccessibility READ chatHiddenFromAccessibility NOTIFY changed)
    Q_PROPERTY(bool showsPeekStrip READ showsPeekStrip NOTIFY changed)
    Q_PROPERTY(bool showsEdgeStrip READ showsEdgeStrip NOTIFY changed)

    // The view's drawn progress (animated towards `progress`), and the geometry it gives.
    Q_PROPERTY(double drawn READ drawn WRITE setDrawn NOTIFY geometryChanged)
    Q_PROPERTY(double drawnSidebarX READ sidebarX NOTIFY geometryChanged)
    Q_PROPERTY(double drawnChatColumnX READ drawnChatColumnX NOTIFY geometryChanged)
    Q_PROPERTY(double drawnChatColumnWidth READ drawnChatColumnWidth NOTIFY geometryChanged)
    Q_PROPERTY(double drawnHairlineX READ drawnHairlineX NOTIFY geometryChanged)
    Q_PROPERTY(double drawnPeekStripX READ drawnPeekStripX NOTIFY geometryChanged)
    Q_PROPERTY(double drawnPeekStripWidth READ drawnPeekStripWidth NOTIFY geometryChanged)
    Q_PROPERTY(double drawnEdgeStripX READ edgeStripX NOTIFY geometryChanged)
    Q_PROPERTY(double panelDragThreshold READ panelDragThreshold CONSTANT)
    Q_PROPERTY(double edgeStripWidth READ edgeStripWidth CONSTANT)
    Q_PROPERTY(double edgeStripTopInset READ edgeStripTopInset CONSTANT)
    Q_PROPERTY(double edgeStripBottomInset READ edgeStripBottomInset CONSTANT)

public:
    static constexpr double CompletionSeconds = 0.45;
    static constexpr double ReducedCompletionSeconds = 0.18;
    static constexpr double PanelDragThreshold = 10; // points before a chat-column drag starts
    static constexpr double EdgeStripWidth = 22;
    static constexpr double EdgeStripTopInset = 110;
    static constexpr double EdgeStripBottomInset = 200;
    static constexpr double MinimumPeekWidth = 88;

    // Runs `action` once after `ms` milliseconds on this thread; tests fire it by hand.
    using Schedule = std::function<void(int ms, std::function<void()> action)>;

    explicit WorkspaceDrawer(QObject* parent = nullptr);
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }

    // The sidebar's width for a container `w` points wide. A desktop window has no size class,
    // so the app passes `regular` false.
    static double sidebarWidth(double w, bool regular);

    bool isOpen() const { return m_isOpen; }
    void setIsOpen(bool open); // from outside: ends a drag and animates towards the new state
    double containerWidth() const { return m_containerWidth; }
    void setContainerWidth(double width);
    bool regular() const { return m_regular; }
    void setRegular(bool regular);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool on);
    bool rightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool rtl);

    double progress() const { return m_progress; }
    bool progressAnimated() const { return m_progressAnimated; }
    QuorSpringCurve curve() const { return m_curve; }
    double p() const;
    double drawerWidth() const { return sidebarWidth(m_containerWidth, m_regular); }
    bool isDragging() const { return m_isDragging; }
    bool isSettling() const { return m_isSettling; }
    double dragStartProgress() const { return m_dragStartProgress; }
    HistoryDrawerDragAxis dragAxis() const { return m_dragAxis; }
    int settleGeneration() const { return m_settleGeneration; }
    int sidebarResetGeneration() const { return m_sidebarResetGeneration; }
    bool sidebarInteractive() const;

    bool showsHairline() const { return p() > 0.01; }
    bool chatContentInteractive() const { return p() <= 0.55; }
    bool showsTapCatcher() const { return p() > 0.08 && p() <= 0.55; }
    bool chatHiddenFromAccessibility() const { return p() > 0.85; }
    bool showsPeekStrip() const { return p() > 0.55; }
    bool showsEdgeStrip() const { return (!m_isOpen && m_progress < 0.02) || m_isDragging; }

    // Geometry for a drawn progress `shown` (clamped here), in the container's coordinates, with
    // the right-to-left reversals applied: the sidebar at the right, the chat column sliding left.
    double sidebarX() const;
    double chatColumnX(double shown) const;
    double chatColumnWidth(double shown) const;
    double hairlineX(double shown) const; // in the chat column's coordinates
    double peekStripX(double shown) const;
    double peekStripWidth(double shown) const;
    double edgeStripX() const;

    double panelDragThreshold() const { return PanelDragThreshold; }
    double edgeStripWidth() const { return EdgeStripWidth; }
    double edgeStripTopInset() const { return EdgeStripTopInset; }
    double edgeStripBottomInset() const { return EdgeStripBottomInset; }
    double drawn() const { return m_drawn; }
    void setDrawn(double value);
    double drawnChatColumnX() const { return chatColumnX(m_drawn); }
    double drawnChatColumnWidth() const { return chatColumnWidth(m_drawn); }
    double drawnHairlineX() const { return hairlineX(m_drawn); }
    double drawnPeekStripX() const { return peekStripX(m_drawn); }
    double drawnPeekStripWidth() const { return peekStripWidth(m_drawn); }

    // Inputs. Drag values come as measured (window coordinates, points per second); the drawer
    // mirrors the chat-column drag itself, the edge pan reports mirrored values already.
    Q_INVOKABLE void appear(); // the first layout: no animation
    Q_INVOKABLE void panelDragChanged(double tx, double ty);
    Q_INVOKABLE void panelDragEnded(double tx, double velocity);
    Q_INVOKABLE void edgeDragChanged(double translation);
    Q_INVOKABLE void edgeDragEnded(double translation, double velocity);
    Q_INVOKABLE void tapChatSide(); // the tap catcher and the peek strip
    Q_INVOKABLE void escape();      // the accessibility escape action

    // The rules, named for what they do.
    void beginInteractiveIfNeeded(double start);
    void finishFromEdgeOpen(double width, double translation, double velocity);
    void finishFromCloseDrag(double width, double translation, double velocity);
    Q_INVOKABLE void settle(bool open);
    void animateProgress(double target, bool opening);

signals:
    void isOpenChanged();
    void progressChanged();
    void changed();
    void geometryChanged();

private:
    void setProgress(double value, bool animated);
    void endDrag();
    int completionMs() const;

    double m_drawn = 0;
    Schedule m_schedule;
    bool m_isOpen = false;
    double m_containerWidth = 0;
    bool m_regular = false;
    bool m_reduceMotion = false;
    bool m_rightToLeft = false;
    bool m_appeared = false;

    double m_progress = 0;
    bool m_progressAnimated = false;
    QuorSpringCurve m_curve;
    bool m_isDragging = false;
    bool m_isSettling = false;
    double m_dragStartProgress = 0;
    HistoryDrawerDragAxis m_dragAxis = HistoryDrawerDragAxis::undecided;
    int m_settleGeneration = 0;
    int m_sidebarResetGeneration = 0;
};
