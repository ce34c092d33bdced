// The kit's Qt Quick tests: the theme without a manager over a desktop the tests control through
// the `KitTest` singleton (Reduce Motion, colour scheme).
#include "platform/Clock.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "theme/ThemeJson.h"
#include "ui/kit/QuorResolvedTheme.h"
#include "ui/kit/QuorTheme.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QVariantMap>

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

// A statically linked QML plugin needs this reference, or the linker may drop it and the QML
// import would fail.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)

class KitTest : public QObject {
    Q_OBJECT
public:
    // The appearance is borrowed, so it has to outlive this object; the setup class keeps it in a
    // member declared earlier.
    explicit KitTest(FakeSystemAppearance* appearance) : m_appearance(appearance) {}
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }
    Q_INVOKABLE void setDark(bool dark)
    {
        m_appearance->setColorScheme(dark ? SystemAppearance::ColorScheme::dark : SystemAppearance::ColorScheme::light);
    }
    Q_INVOKABLE void setReduceTransparency(bool on) { m_appearance->setReduceTransparency(on); }
    Q_INVOKABLE void setIncreaseContrast(bool on) { m_appearance->setIncreaseContrast(on); }
    // A clock that moves only when a test moves it, for timed motion; off again restores the
    // system clock.
    Q_INVOKABLE void useManualClock(bool on)
    {
        // Turning the clock on again makes a new ManualClock, so time moved on the previous one
        // does not carry over.
        m_clock = on ? std::make_unique<ManualClock>() : nullptr;
        // The clock stays owned by m_clock and install gets a bare pointer, which is null when the
        // manual clock is off.
        Clock::install(m_clock.get());
    }
    Q_INVOKABLE void advanceClock(int ms)
    {
        // Without a manual clock the call does nothing; a test has to turn it on before it can
        // move time.
        if (m_clock)
            m_clock->advanceMs(ms);
    }

    // A resolved theme for a chat background view: the fallback colours with the given
    // "chatBackground", and a background from "kind", "solid", "gradientStart", "gradientEnd",
    // "scale", "offsetX", "offsetY", "readability", "imageUrl", "increaseContrast" and
    // "reduceTransparency" (each optional).
    Q_INVOKABLE QuorResolvedTheme* resolvedTheme(const QVariantMap& settings)
    {
        // The parent matters: the QML engine would take over a parentless object returned from an
        // invokable and could collect it. With this parent, the theme lives as long as the helper.
        auto* theme = new QuorResolvedTheme(this);
        // A copy of the shared theme's colours at this moment, so a colour scheme set before the
        // call counts and the shared theme is not altered. QuorTheme::install has to have run
        // first.
        QuorRoleColors::Colors colours = QuorTheme::shared()->resolved()->colors();
        if (settings.contains(QStringLiteral("chatBackground")))
            colours[std::size_t(ThemeRole::chatBackground)] = settings.value(QStringLiteral("chatBackground")).value<QColor>();
        theme->setColors(colours);
        ChatBackgroundConfig config = ChatBackgroundConfig::none();
        // An absent key keeps the value from ChatBackgroundConfig::none(). A given colour is
        // turned into fractions from 0 to 1, so opaque red becomes 1, 0, 0, 1.
        const auto colour = [&](const char* key, ThemeColor fallback) {
            if (!settings.contains(QLatin1String(key)))
                return fallback;
            const QColor c = settings.value(QLatin1String(key)).value<QColor>();
            return ThemeColor(c.redF(), c.greenF(), c.blueF(), c.alphaF());
        };
        // There are two fallbacks: a missing "kind" is read as the text "none", and text that
        // matches no kind ends at value_or.
        config.kind = fromRawValue(allChatBackgroundKinds, settings.value(QStringLiteral("kind"), QStringLiteral("none")).toString())
                          .value_or(ChatBackgroundKind::none);
        config.solid = colour("solid", config.solid);
        config.gradientStart = colour("gradientStart", config.gradientStart);
        config.gradientEnd = colour("gradientEnd", config.gradientEnd);
        config.imageTransform.scale = settings.value(QStringLiteral("scale"), 1.0).toDouble();
        config.imageTransform.offsetX = settings.value(QStringLiteral("offsetX"), 0.0).toDouble();
        config.imageTransform.offsetY = settings.value(QStringLiteral("offsetY"), 0.0).toDouble();
        config.readability = fromRawValue(allChatReadabilityModes,
                                          settings.value(QStringLiteral("readability"), QStringLiteral("automatic")).toString())
                                 .value_or(ChatReadabilityMode::automatic);
        theme->setBackground(config);
        theme->setBackgroundImageUrl(settings.value(QStringLiteral("imageUrl")).toUrl());
        // A missing key gives an invalid QVariant, which reads as false, so both flags are off
        // unless a test sets them.
        theme->setFlags(settings.value(QStringLiteral("increaseContrast")).toBool(),
                        settings.value(QStringLiteral("reduceTransparency")).toBool());
        return theme;
    }

    // A file URL of a picture of one colour.
    Q_INVOKABLE QUrl oneColourImage(const QColor& colour, int width, int height)
    {
        // This format stores no alpha, so the picture is opaque even for a translucent colour.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        // The counter gives picture-1.png, then picture-2.png. A fresh URL for each call keeps
        // QML's image cache, which goes by URL, from showing an earlier picture.
        const QString path = QDir(m_pictures.path()).filePath(QStringLiteral("picture-%1.png").arg(++m_pictureCount));
        image.save(path);
        return QUrl::fromLocalFile(path);
    }

private:
    FakeSystemAppearance* m_appearance;
    std::unique_ptr<ManualClock> m_clock;
    // Deletes its files when it is destroyed, so the URLs handed out are good for the helper's
    // lifetime.
    QTemporaryDir m_pictures;
    int m_pictureCount = 0;
};

// Qt Quick Test finds these slots by name: applicationAvailable once the application object
// exists, qmlEngineAvailable before a test file's QML is loaded, and cleanupTestCase after the
// tests. Renaming one would silently stop it from being called.
class KitQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // Built first, because the theme and the helper below both take a pointer to it.
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_helper = std::make_unique<KitTest>(m_appearance.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        // Registers the existing helper instead of letting QML create one, so QML calls act on the
        // same appearance that the theme was built with.
        qmlRegisterSingletonInstance("Quorspan.KitTest", 1, 0, "KitTest", m_helper.get());
    }
    // Withdraws the installed pointer while the theme still exists; the member itself is destroyed
    // later, with this object.
    void cleanupTestCase() { QuorTheme::install(nullptr); }

private:
    // Members are destroyed in reverse order, so the helper and the theme go before the appearance
    // they point to, and the appearance before these preferences.
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<KitTest> m_helper;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, KitQuickTestSetup)

#include "KitQuickTest.moc"
