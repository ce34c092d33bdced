#include "ui/kit/QuorMotion.h"

#include "theme/Theme.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double settleTolerance = 0.001;
constexpr int splineSegments = 8;

double omegaOf(double response) { return 2 * std::numbers::pi / std::max(response, 1e-6); }
double zetaOf(double dampingFraction) { return std::clamp(dampingFraction, 1e-3, 1.0); }

// The derivative of the step response in time.
double springVelocity(double response, double dampingFraction, double seconds)
{
    const double omega = omegaOf(response);
    const double zeta = zetaOf(dampingFraction);
    if (zeta >= 1)
        return omega * omega * seconds * std::exp(-omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return std::exp(-zeta * omega * seconds) * std::sin(damped * seconds) * omega * omega / damped;
}

QEasingCurve bezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

// Cubic Hermite pieces with the spring's exact slope at each knot, written as the Bézier segments
// QEasingCurve plays. Each piece's control points sit a third of the way along in time, so time
// runs straight inside it and the curve stays a function of time. Qt 6.4 writes past its buffers
// for splines of more than eight segments, so there are eight, packed towards the start where
// the spring moves most; that keeps them within 0.003 of the closed form.
QEasingCurve springSpline(double response, double dampingFraction, double seconds)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    auto knot = [](int i) { return std::pow(double(i) / splineSegments, 1.5); };
    for (int i = 0; i < splineSegments; ++i) {
        const double x0 = knot(i);
        const double x1 = knot(i + 1);
        const double third = (x1 - x0) / 3;
        const bool last = i + 1 == splineSegments;
        const double y0 = QuorMotion::stepResponse(response, dampingFraction, x0 * seconds);
        const double y1 = last ? 1.0 : QuorMotion::stepResponse(response, dampingFraction, x1 * seconds);
        const double slope0 = springVelocity(response, dampingFraction, x0 * seconds) * seconds;
        const double slope1 = last ? 0.0 : springVelocity(response, dampingFraction, x1 * seconds) * seconds;
        curve.addCubicBezierSegment(QPointF(x0 + third, y0 + slope0 * third), QPointF(x1 - third, y1 - slope1 * third),
                                    QPointF(x1, y1));
    }
    return curve;
}
} // namespace

QuorMotion::QuorMotion(QObject* parent)
    : QObject(parent)
{
}

QEasingCurve QuorMotion::easeInOut() { return bezier(QPointF(0.42, 0), QPointF(0.58, 1)); }

QEasingCurve QuorMotion::easeOut() { return bezier(QPointF(0, 0), QPointF(0.58, 1)); }

QuorSpringCurve QuorMotion::snappy() { return spring(Theme::snappy); }

double QuorMotion::stepResponse(double response, double dampingFraction, double seconds)
{
    const double omega = omegaOf(response);
    const double zeta = zetaOf(dampingFraction);
    const double decay = std::exp(-zeta * omega * seconds);
    if (zeta >= 1)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) + zeta * omega / damped * std::sin(damped * seconds));
}

double QuorMotion::settlingSeconds(double response, double dampingFraction)
{
    // Walk the response in half-millisecond steps over a span it always settles in.
    const double step = 0.0005;
    const double span = 40 * std::max(response, 0.01) / std::clamp(dampingFraction, 0.05, 1.0);
    double lastOutside = 0;
    for (double t = 0; t <= span; t += step)
        if (std::abs(1 - stepResponse(response, dampingFraction, t)) > settleTolerance)
            lastOutside = t;
    return lastOutside + step;
}

QuorSpringCurve QuorMotion::spring(double response, double dampingFraction)
{
    // A handful of springs serve the whole application; each is worked out once.
    static QMutex lock;
    static QHash<QPair<double, double>, QuorSpringCurve> made;
    QMutexLocker locker(&lock);
    const QPair<double, double> key(response, dampingFraction);
    if (const auto it = made.constFind(key); it != made.constEnd())
        return *it;

    const double seconds = settlingSeconds(response, dampingFraction);
    QuorSpringCurve result{int(std::ceil(seconds * 1000)), springSpline(response, dampingFraction, seconds)};
    made.insert(key, result);
    return result;
}
