#pragma once

#include "theme/ContrastResult.h"
#include "theme/ThemeColor.h"
#include "theme/ThemeRole.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// What the contrast part of a colour row shows for one ratio.
struct ContrastBadge {
    bool shown = false;            // the badge line under the role's name
    QString text;                  // "4.60:1 · AA (4.5:1)"
    bool danger = false;           // badge in the danger colour rather than the secondary one
    bool warning = false;          // "Low contrast may make this hard to read."
    bool offersRecommended = false; // "Use Recommended"
};

// One editable theme colour: its swatch, the hex field's text, the picker's colour and the
// contrast badge against a second colour. It stores no theme data: every colour the user commits
// goes to `onChange` (or, for "Use Recommended", to `onUseRecommended`), and the row shows the new
// colour once its owner hands it back through `setColor`.
class ThemeColorEditorRowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The theme editors own their colour rows")
    Q_PROPERTY(QString roleName READ roleName CONSTANT)
    Q_PROPERTY(QColor color READ swatchColor NOTIFY colorChanged)
    // Announced after every commit too, so a field holding rejected text shows the colour again.
    Q_PROPERTY(QString hexText READ hexText NOTIFY hexTextChanged)
    Q_PROPERTY(QColor pickerColor READ pickerColor NOTIFY hexTextChanged)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY contrastChanged)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY contrastChanged)
    Q_PROPERTY(bool badgeDanger READ badgeDanger NOTIFY contrastChanged)
    Q_PROPERTY(bool showsWarning READ showsWarning NOTIFY contrastChanged)
    Q_PROPERTY(bool showsUseRecommended READ showsUseRecommended NOTIFY contrastChanged)
public:
    using Callback = std::function<void(ThemeColor)>;

    explicit ThemeColorEditorRowModel(ThemeRole role, QObject* parent = nullptr);

    static inline const QString warningText = QStringLiteral("Low contrast may make this hard to read.");

    // The badge for a ratio; every threshold compares the unrounded ratio, and the digits never
    // follow the locale.
    static ContrastBadge badge(double ratio, bool showsContrast, bool canRecommend);
    // The colour "Use Recommended" offers for `role`.
    static ThemeColor recommended(ThemeRole role, ThemeColor colour, ThemeColor against);
    // For text roles: white or #111111, by the colour's lightness and the two ratios.
    static bool prefersWhite(bool lightColour, double whiteRatio, double darkRatio);

    ThemeRole role() const { return m_role; }
    ThemeColor color() const { return m_color; }
    ThemeColor against() const { return m_against; }
    // Field and picker follow a new colour; nothing is reported.
    void setColor(ThemeColor colour);
    void setAgainst(ThemeColor colour);
    void setShowsContrast(bool shows);
    void setOnChange(Callback callback) { m_onChange = std::move(callback); }
    void setOnUseRecommended(Callback callback);

    QString roleName() const { return displayName(m_role); }
    QColor swatchColor() const;
    QString hexText() const { return m_hexText; }
    QColor pickerColor() const { return m_pickerColor; }
    ContrastBadge currentBadge() const;
    bool showsBadge() const { return currentBadge().shown; }
    QString badgeText() const { return currentBadge().text; }
    bool badgeDanger() const { return currentBadge().danger; }
    bool showsWarning() const { return currentBadge().warning; }
    bool showsUseRecommended() const { return currentBadge().offersRecommended; }

    // Return or "Set" in the hex field: valid text becomes the colour, anything else is replaced
    // by the current colour's text.
    Q_INVOKABLE void commitHex(const QString& text);
    Q_INVOKABLE void useRecommended();
    // The colour dialog's choice, clamped into sRGB; an invalid colour is opaque black.
    Q_INVOKABLE void pick(const QColor& picked);

signals:
    void colorChanged();
    void hexTextChanged();
    void contrastChanged();

private:
    void show(ThemeColor colour);

    ThemeRole m_role;
    ThemeColor m_color;
    ThemeColor m_against;
    bool m_hasColor = false;
    bool m_showsContrast = false;
    Callback m_onChange;
    Callback m_onUseRecommended;
    QString m_hexText;
    QColor m_pickerColor;
};
