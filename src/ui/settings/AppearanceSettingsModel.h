#pragma once

#include "theme/ChatBackgroundKind.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

class ThemeManager;

// What the General and Appearance pages show of the theme manager: the appearance mode (chosen
// here, applied and stored at once), and the applied theme's name and background kind. Both come
// from the applied theme, never from a draft the theme studio holds. The reset waits behind a
// confirmation the page shows.
class AppearanceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList modeLabels READ modeLabels CONSTANT)
    // The index of the mode in `modeLabels`.
    Q_PROPERTY(int modeIndex READ modeIndex WRITE setModeIndex NOTIFY modeChanged)
    Q_PROPERTY(QString themeName READ themeName NOTIFY appliedThemeChanged)
    Q_PROPERTY(QString backgroundLabel READ backgroundLabel NOTIFY appliedThemeChanged)
    Q_PROPERTY(bool showResetConfirm READ showResetConfirm NOTIFY showResetConfirmChanged)
    // The theme manager's last failure (a stored theme that could not be read, a theme that could
    // not be saved); the page shows it when it comes on screen.
    Q_PROPERTY(QString themeError READ themeError NOTIFY themeErrorChanged)
    // Given by the page that pushes the Appearance page: open the theme studio on arrival.
    Q_PROPERTY(bool scrollToAccent READ scrollToAccent WRITE setScrollToAccent NOTIFY scrollToAccentChanged)
public:
    explicit AppearanceSettingsModel(QObject* parent = nullptr); // the shared manager
    explicit AppearanceSettingsModel(ThemeManager* manager, QObject* parent = nullptr);

    static QString backgroundKindLabel(ChatBackgroundKind kind);

    QStringList modeLabels() const;
    int modeIndex() const;
    void setModeIndex(int index);
    QString themeName() const;
    QString backgroundLabel() const;
    bool showResetConfirm() const { return m_showResetConfirm; }
    QString themeError() const;
    bool scrollToAccent() const { return m_scrollToAccent; }
    void setScrollToAccent(bool on);

    // "Reset Appearance" on the page: only asks.
    Q_INVOKABLE void requestReset();
    // The confirmation's two buttons; either closes it.
    Q_INVOKABLE void confirmReset();
    Q_INVOKABLE void cancelReset();
    // The page came on screen: asks for the studio when `scrollToAccent` is set.
    Q_INVOKABLE void appeared();
    // The alert showing `themeError` was closed: the failure has been told.
    Q_INVOKABLE void dismissThemeError();

signals:
    void modeChanged();
    void appliedThemeChanged();
    void showResetConfirmChanged();
    void scrollToAccentChanged();
    void themeErrorChanged();
    void pushThemeStudio();

private:
    void setShowResetConfirm(bool on);

    QPointer<ThemeManager> m_manager;
    bool m_showResetConfirm = false;
    bool m_scrollToAccent = false;
};
