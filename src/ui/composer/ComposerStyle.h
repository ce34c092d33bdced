#pragma once

#include "ui/composer/ComposerActivity.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The composer's colour, border and fill tables in one place (QML: the `ComposerStyle`
// singleton). "Primary" is the platform's label colour: black in the light appearance, white in
// the dark one, before the opacity a row gives it.
class ComposerStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The remove badge of an attachment tile: a white cross on a black disc at 0.55.
    Q_PROPERTY(QColor removeBadgeDisc READ removeBadgeDisc CONSTANT)
    Q_PROPERTY(QColor removeBadgeCross READ removeBadgeCross CONSTANT)
public:
    struct PrimaryButton {
        QColor fill;
        QColor arrow;
        QColor stroke;
        QColor stop;
    };
    struct VoiceButton {
        QColor fill;
        QColor ring;
        QColor glyph;
    };
    struct BaseBorder {
        QColor color;
        double lineWidth = 1;
    };
    // The animated border of one state; glowBlur 0 means no glow layer.
    struct BorderLook {
        double period = 18;
        double strongOpacity = 0;
        double highlightOpacity = 0;
        double sweptPeriwinkleOpacity = 0;
        double softOpacity = 0;
        double stillPeriwinkleOpacity = 0;
        double lineWidth = 1;
        double glowBlur = 0;
        double glowOpacity = 0;
    };
    struct Shadow {
        QColor color;
        double radius = 0;
        double offsetY = 0;
    };

    explicit ComposerStyle(QObject* parent = nullptr);

    static QColor primaryLabel(bool dark, double opacity);
    static QColor removeBadgeDisc() { return QColor(0, 0, 0, 140); }
    static QColor removeBadgeCross() { return QColor(Qt::white); }
    // The composer's label colour: its foreground at 0.82 (dark) or 0.88 (light).
    static QColor labelColor(const QColor& composerForeground, bool dark);

    static PrimaryButton primaryButton(bool dark, bool running, bool canSend);
    static VoiceButton voiceButton(bool dark, bool recording, const QColor& ink, const QColor& fill);
    // The ring of an idle round control (voice, cancel): primary at 0.08.
    static QColor controlRing(bool dark) { return primaryLabel(dark, 0.08); }

    static BaseBorder baseBorder(ComposerActivity activity, bool dark);
    static ComposerBorderState borderState(ComposerActivity activity, bool unavailable, bool focused, bool hovered);
    static BorderLook borderLook(ComposerBorderState state);
    // Whether the border sweeps: only while something happens (a run, from preparing to a tool,
    // or dictation). Idle, hovered or focused it shows the still border, so a composer left alone
    // draws no frames.
    static bool borderSweeps(ComposerActivity activity);
    static QColor disabledBorderColor(bool dark);
    // The sweep's five gradient colours and the still border's four, evenly spaced.
    static QList<QColor> sweepColors(ComposerBorderState state, bool dark);
    static QList<QColor> stillColors(ComposerBorderState state, bool dark);
    // 360 × the fractional part of (seconds since 2001-01-01 00:00 UTC / period).
    static double sweepAngle(const QDateTime& when, double period);

    // The tints over the ultra-thin material, back to front; under Reduce Transparency one
    // near-opaque fill replaces the material and the tints.
    static QList<QColor> surfaceTints(bool dark, bool reduceTransparency, const QColor& isolation);
    static QList<Shadow> shadows(bool dark);
    static QString accessibilityValue(ComposerActivity activity);

    // The same tables for views.
    Q_INVOKABLE static QVariantMap primaryButtonColors(bool dark, bool running, bool canSend);
    Q_INVOKABLE static QVariantMap voiceButtonColors(bool dark, bool recording, const QColor& ink, const QColor& fill);
    Q_INVOKABLE static QColor controlRingColor(bool dark) { return controlRing(dark); }
    Q_INVOKABLE static QVariantMap surfaceLook(ComposerActivity activity, bool unavailable, bool focused, bool hovered,
                                               bool dark, bool reduceTransparency, const QColor& isolation);
};
