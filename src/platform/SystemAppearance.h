#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class PreferenceStore;

// The desktop's appearance and accessibility settings: the light/dark preference and the
// increase contrast, reduce motion and reduce transparency flags. Each flag is also on while the
// matching "accessibility.*" preference of our own is true, so a desktop without such a setting
// can still be asked for it.
//
// Main thread only. One `changed` signal for any change of any value.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    enum class ColorScheme { noPreference, dark, light };

    static inline const QString IncreaseContrastKey = QStringLiteral("accessibility.increaseContrast");
    static inline const QString ReduceMotionKey = QStringLiteral("accessibility.reduceMotion");
    static inline const QString ReduceTransparencyKey = QStringLiteral("accessibility.reduceTransparency");

    // Reads the preferences from `preferences`, the shared store when none is given.
    explicit SystemAppearance(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);

    static SystemAppearance* shared();            // the installed one; none (nullptr) when none was
    static void install(SystemAppearance* value); // not owned

    // True once the desktop's settings have been read (or found missing); until then every
    // desktop value is its default. The base has nothing to read.
    virtual bool isReady() const { return true; }

    ColorScheme prefersDark() const { return m_scheme; }
    bool increaseContrast() const { return m_desktop.increaseContrast || preference(IncreaseContrastKey); }
    bool reduceMotion() const { return m_desktop.reduceMotion || preference(ReduceMotionKey); }
    bool reduceTransparency() const { return m_desktop.reduceTransparency || preference(ReduceTransparencyKey); }

signals:
    void changed();
    void ready();

protected:
    struct DesktopFlags {
        bool increaseContrast = false;
        bool reduceMotion = false;
        bool reduceTransparency = false;
        friend bool operator==(const DesktopFlags&, const DesktopFlags&) = default;
    };
    // What the desktop reports; announces a change only when something differs.
    void setDesktopValues(ColorScheme scheme, DesktopFlags flags);
    ColorScheme desktopScheme() const { return m_scheme; }
    DesktopFlags desktopFlags() const { return m_desktop; }

private:
    bool preference(const QString& key) const;

    QPointer<PreferenceStore> m_preferences;
    ColorScheme m_scheme = ColorScheme::noPreference;
    DesktopFlags m_desktop;
};
