/*
 * Keeps one array of colours indexed by role and exposes it to QML one property at a time. Writers
 * go through setColors, which compares old and new per index and emits the matching signal; the
 * named getters all read the same array through color(). The enumerator values of ThemeRole, the
 * array positions and the signal table in the source file must therefore agree. A new role needs a
 * property, a getter, a signal and a table entry.
 */
#pragma once

#include "theme/ThemeColor.h"
#include "theme/ThemeRole.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <array>

// The nineteen role colours as QML properties named as the roles, each with its own change
// signal, so a binding to one role is not re-evaluated when another changes.
class QuorRoleColors : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor chatBackground READ chatBackground NOTIFY chatBackgroundChanged)
    Q_PROPERTY(QColor toolbarBackground READ toolbarBackground NOTIFY toolbarBackgroundChanged)
    Q_PROPERTY(QColor toolbarForeground READ toolbarForeground NOTIFY toolbarForegroundChanged)
    Q_PROPERTY(QColor userBubbleBackground READ userBubbleBackground NOTIFY userBubbleBackgroundChanged)
    Q_PROPERTY(QColor userBubbleForeground READ userBubbleForeground NOTIFY userBubbleForegroundChanged)
    Q_PROPERTY(QColor assistantBubbleBackground READ assistantBubbleBackground NOTIFY assistantBubbleBackgroundChanged)
    Q_PROPERTY(QColor assistantBubbleForeground READ assistantBubbleForeground NOTIFY assistantBubbleForegroundChanged)
    Q_PROPERTY(QColor composerBackground READ composerBackground NOTIFY composerBackgroundChanged)
    Q_PROPERTY(QColor composerForeground READ composerForeground NOTIFY composerForegroundChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)
    Q_PROPERTY(QColor accentOnAccent READ accentOnAccent NOTIFY accentOnAccentChanged)
    Q_PROPERTY(QColor codeBackground READ codeBackground NOTIFY codeBackgroundChanged)
    Q_PROPERTY(QColor codeForeground READ codeForeground NOTIFY codeForegroundChanged)
    Q_PROPERTY(QColor drawerBackground READ drawerBackground NOTIFY drawerBackgroundChanged)
    Q_PROPERTY(QColor drawerForeground READ drawerForeground NOTIFY drawerForegroundChanged)
    Q_PROPERTY(QColor drawerAccent READ drawerAccent NOTIFY drawerAccentChanged)
    Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY secondaryLabelChanged)
    Q_PROPERTY(QColor separator READ separator NOTIFY separatorChanged)
    Q_PROPERTY(QColor chipFill READ chipFill NOTIFY chipFillChanged)
public:
    using Colors = std::array<QColor, themeRoleCount>;

    // The colours start as default QColors, which are invalid, so the first setColors announces
    // each role that is given a valid colour.
    explicit QuorRoleColors(QObject* parent = nullptr);

    // A reference to the live array, not a snapshot: it shows later setColors calls and must not
    // outlive this object.
    const Colors& colors() const { return m_colors; }
    // The enumerator value is the index and is not range-checked, so `role` must be a real role
    // below themeRoleCount.
    QColor color(ThemeRole role) const { return m_colors[std::size_t(role)]; }
    // Stores every colour and announces exactly those that differ.
    void setColors(const Colors& colors);

    // The QML form of a theme colour (its channels clamped into 0...1).
    static QColor toQColor(ThemeColor colour);

    // The getters below name their role explicitly instead of using a position, so they stay right
    // if the roles are reordered; the signal table does not.
    QColor chatBackground() const { return color(ThemeRole::chatBackground); }
    QColor toolbarBackground() const { return color(ThemeRole::toolbarBackground); }
    QColor toolbarForeground() const { return color(ThemeRole::toolbarForeground); }
    QColor userBubbleBackground() const { return color(ThemeRole::userBubbleBackground); }
    QColor userBubbleForeground() const { return color(ThemeRole::userBubbleForeground); }
    QColor assistantBubbleBackground() const { return color(ThemeRole::assistantBubbleBackground); }
    QColor assistantBubbleForeground() const { return color(ThemeRole::assistantBubbleForeground); }
    QColor composerBackground() const { return color(ThemeRole::composerBackground); }
    QColor composerForeground() const { return color(ThemeRole::composerForeground); }
    QColor accent() const { return color(ThemeRole::accent); }
    QColor accentOnAccent() const { return color(ThemeRole::accentOnAccent); }
    QColor codeBackground() const { return color(ThemeRole::codeBackground); }
    QColor codeForeground() const { return color(ThemeRole::codeForeground); }
    QColor drawerBackground() const { return color(ThemeRole::drawerBackground); }
    QColor drawerForeground() const { return color(ThemeRole::drawerForeground); }
    QColor drawerAccent() const { return color(ThemeRole::drawerAccent); }
    QColor secondaryLabel() const { return color(ThemeRole::secondaryLabel); }
    QColor separator() const { return color(ThemeRole::separator); }
    QColor chipFill() const { return color(ThemeRole::chipFill); }

signals:
    // The signals take no arguments because setColors calls them through one common member pointer
    // type. One left out of the table would leave a null pointer at its end, which setColors would
    // then call.
    void chatBackgroundChanged();
    void toolbarBackgroundChanged();
    void toolbarForegroundChanged();
    void userBubbleBackgroundChanged();
    void userBubbleForegroundChanged();
    void assistantBubbleBackgroundChanged();
    void assistantBubbleForegroundChanged();
    void composerBackgroundChanged();
    void composerForegroundChanged();
    void accentChanged();
    void accentOnAccentChanged();
    void codeBackgroundChanged();
    void codeForegroundChanged();
    void drawerBackgroundChanged();
    void drawerForegroundChanged();
    void drawerAccentChanged();
    void secondaryLabelChanged();
    void separatorChanged();
    void chipFillChanged();

private:
    // Indexed by ThemeRole. Written only by setColors, so that no change goes unannounced.
    Colors m_colors;
};
