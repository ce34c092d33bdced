#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The kit's drawing rules as QML reads them (the `QuorKitRules` singleton). Every function is
// pure: a view passes the theme values it binds to, so its binding re-runs exactly when one of
// them changes. Maps hold colours as `color` values.
class QuorKitRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap metrics READ metrics CONSTANT)
    Q_PROPERTY(QVariantList windowControls READ windowControls CONSTANT)
public:
    using QObject::QObject;

    // Sizes and timings by name (see KitMetrics.h and the styles' constants).
    static QVariantMap metrics();

    // Whether `item` is `ancestor` or lies inside it (where the keys are, against a sheet or card).
    Q_INVOKABLE static bool isWithin(const QQuickItem* item, const QQuickItem* ancestor);

    // {fill, border, hasBorder, highlight, hasHighlight, shadowColor, shadowRadius, shadowOffsetY}.
    // `variant` counts the variants in declaration order; `tint` undefined means none.
    Q_INVOKABLE static QVariantMap surfaceStyle(int variant, const QVariant& tint, bool dark, bool reduceTransparency,
                                                const QColor& drawerBackground, const QColor& chipFill,
                                                const QColor& composerBackground, const QColor& accent,
                                                const QColor& separator);
    // {hasMaterial, materialOpacity, tint, highlight, hasHighlight, hairline}.
    Q_INVOKABLE static QVariantMap glassBarStyle(const QColor& tint, const QColor& separator, double tintOpacity,
                                                 bool reduceTransparency);
    Q_INVOKABLE static QVariantMap titlebarGlassStyle(const QColor& tint, const QColor& separator, double tintOpacity,
                                                      bool reduceTransparency, bool dark);
    // {fill, border, scale}.
    Q_INVOKABLE static QVariantMap toolbarButtonStyle(bool pressed, bool hovered, const QColor& chipFill,
                                                      const QColor& separator);
    // The kit's buttons (`kind`: 0 plain, 1 prominent, 2 destructive) and switches, as ControlStyle
    // draws them: {text, fill, hasFill, opacity} and {track, knob, knobBorder, opacity}.
    Q_INVOKABLE static QVariantMap buttonStyle(int kind, bool flat, bool enabled, bool down, const QColor& surface,
                                               const QColor& text, const QColor& chipFill, const QColor& actionFill,
                                               const QColor& actionForeground, const QColor& danger);
    Q_INVOKABLE static QVariantMap switchStyle(bool checked, bool enabled, bool down, const QColor& accent,
                                               const QColor& surface, const QColor& secondaryLabel);
    // `colour`, moved just far enough to reach `minimum` contrast on `background`.
    Q_INVOKABLE static QColor readableOn(const QColor& colour, const QColor& background, double minimum = 4.5);
    // The colour of a label on a filled shape: `preferred` when it reads at body contrast on
    // `fill`, else black or white, whichever reads better (an invalid `preferred`: that pole).
    Q_INVOKABLE static QColor labelOn(const QColor& fill, const QColor& preferred = QColor());
    // The theme's contrast ratio of `foreground` drawn on `background` (1 ... 21).
    Q_INVOKABLE static double contrastRatio(const QColor& foreground, const QColor& background);
    // The wash over (or, with `blurred` false, instead of) the blurred backdrop.
    Q_INVOKABLE static QColor materialWash(bool dark, bool blurred);
    // Colours drawn one over another, back to front, as the one colour they show together.
    Q_INVOKABLE static QColor stacked(const QVariantList& colours);
    // Layers drawn one over another over a whole rectangle, back to front, each a colour or a
    // top-to-bottom gradient ([{position, color}]), as the one gradient they show together:
    // `samples` stops, evenly spaced from top to bottom. Between stops the scene graph blends
    // premultiplied colours, as it does within each layer, so stacked layers with stops on that
    // grid differ from the composed gradient by less than one step of a channel.
    Q_INVOKABLE static QVariantList stackedGradient(const QVariantList& layers, int samples);

    // The opacity to draw something that keeps fading in and out (a caret's blink, a pulse) at
    // `shown` (0 ... 1): kept just inside none and full. Qt Quick's renderer takes a node at 0 out
    // of the scene and moves one crossing 1 between its opaque and blended lists, and either way
    // rebuilds every batch of the window, growing the buffers it keeps for them; inside, a change
    // redraws only the batches the node shares. The difference is under half a step of a channel.
    Q_INVOKABLE static double blinkOpacity(double shown);

    // [{raw, dot, glyph, label, identifier}] in order close, minimize, zoom.
    static QVariantList windowControls();
    // The control named by its raw value acts on the focus window, else the main window.
    Q_INVOKABLE static void performWindowControl(const QString& raw);

    // {kind: "nothing" | "color" | "gradient" | "photo", color, gradientStart, gradientEnd}.
    Q_INVOKABLE static QVariantMap chatFillLayer(const QString& kind, const QColor& solid, const QColor& gradientStart,
                                                 const QColor& gradientEnd, bool includeImage, bool hasImage);
    // {kind: "nothing" | "verticalGradient" | "flat", top, middle, bottom} (colours with their opacity).
    Q_INVOKABLE static QVariantMap chatOverlay(const QString& kind, const QString& readability, bool darkScheme,
                                               bool reduceTransparency);
    // The veil over the overlay that keeps the texts readable on the background as drawn
    // (ChatBackgroundLayout::readabilityFloor), as `chatOverlay` gives an overlay. `texts` holds
    // each text's colour followed by its backing's.
    Q_INVOKABLE static QVariantMap chatReadabilityFloor(const QString& kind, const QString& readability,
                                                        const QColor& solid, const QColor& gradientStart,
                                                        const QColor& gradientEnd, bool includeImage, bool hasImage,
                                                        bool darkScheme, bool reduceTransparency,
                                                        const QColor& chatBackground, const QVariantList& texts);
    // The photo's frame in the area, or undefined when no photo is drawn.
    Q_INVOKABLE static QVariant chatPhotoRect(double areaWidth, double areaHeight, double pictureWidth,
                                              double pictureHeight, double scale, double offsetX, double offsetY);

    // `base` (a type-scale font) at `weight` (QML Font.Weight), with letter spacing in points and
    // optionally shown in capitals (the text itself is not changed).
    Q_INVOKABLE static QFont styledFont(const QFont& base, int weight, double letterSpacing = 0, bool capitals = false);

    // `base` for figures that change in place (amounts, counts, counters): its digits all of one
    // width, so a changing number does not jiggle. Qt 6.4 cannot ask a face for its tabular
    // figures; a face whose default figures are proportional gives way to the desktop's fixed
    // face, at the same size and weight.
    Q_INVOKABLE static QFont figures(const QFont& base);
    // As `figures`, with the face to fall back on given.
    static QFont figures(const QFont& base, const QFont& fixed);
    // Whether the ten digits of `font` have one advance.
    static bool hasEvenFigures(const QFont& font);
    // Whether Qt Quick's text items lay text out with design metrics: only while the windows draw
    // Qt's own glyphs; drawn natively, they take the font's hinted advances. Code that measures
    // text as an item will lay it out asks this.
    static bool textItemsUseDesignMetrics();

    // The side of a symbol set in `font` (its pixel size), as text of that font would be.
    Q_INVOKABLE static double symbolSize(const QFont& font);

    // An SVG path of the ring between a rounded rectangle and the same inset by `lineWidth`,
    // for a Shape filled odd-even (a stroke that stays inside the edge at any radius, 0 included).
    Q_INVOKABLE static QString roundedRingPath(double width, double height, double radius, double lineWidth);
};
