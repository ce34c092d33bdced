#pragma once

#include "theme/ThemeSpring.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// A spring as a Qt Quick animation plays it: how long and along which curve.
struct QuorSpringCurve {
    Q_GADGET
    QML_VALUE_TYPE(quorSpringCurve)
    Q_PROPERTY(int duration MEMBER duration CONSTANT)
    Q_PROPERTY(QEasingCurve easing MEMBER easing CONSTANT)
public:
    int duration = 0; // milliseconds
    QEasingCurve easing;
};

// The kit's one table of animation curves (QML: the `QuorMotion` singleton):
// `NumberAnimation { duration: QuorMotion.snappy.duration; easing: QuorMotion.snappy.easing }`.
// Springs become the closed-form step response of a damped spring, played over the time it takes
// to settle within 0.1 % of its target, as a spline that ends exactly on the target.
class QuorMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve easeInOut READ easeInOut CONSTANT)
    Q_PROPERTY(QEasingCurve easeOut READ easeOut CONSTANT)
    Q_PROPERTY(QuorSpringCurve snappy READ snappy CONSTANT)
public:
    explicit QuorMotion(QObject* parent = nullptr);

    static QEasingCurve easeInOut();
    static QEasingCurve easeOut();
    static QuorSpringCurve snappy();
    // Response in seconds, damping fraction in (0, 1] (1: no bounce).
    Q_INVOKABLE static QuorSpringCurve spring(double response, double dampingFraction);
    static QuorSpringCurve spring(ThemeSpring value) { return spring(value.response, value.dampingFraction); }

    // The spring's position at `seconds` after a unit step (0 at the start, 1 at rest).
    static double stepResponse(double response, double dampingFraction, double seconds);
    // The time after which the step response stays within 0.1 % of 1.
    static double settlingSeconds(double response, double dampingFraction);
};
