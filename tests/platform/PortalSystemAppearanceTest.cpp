/*
 * Tests how PortalSystemAppearance combines the desktop portal's settings with the app's own
 * preferences. FakePortal serves values over a private bus; each reader connects separately, reads
 * them once at the start and then follows SettingChanged signals. Preferences go in through a
 * shared PreferenceStore and force a flag on without any portal. Values set in the table directly
 * must be in place before a reader is made, because only change announces them.
 */
#include "platform/PortalSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
using Scheme = SystemAppearance::ColorScheme;

// The desktop portal's Settings interface: answers Read from a table, as older portals do (a
// variant inside a variant), and NotFound for a key it does not have.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Answers by key; a key left out is reported as NotFound.
    QHash<QString, uint> values;

    // Stores the value before announcing it, so a client that reads again on the signal gets the
    // new value. The signal wraps the value in one variant, whereas Read uses two.
    void change(const QString& key, uint value)
    {
        values.insert(key, value);
        emit SettingChanged(appearanceNamespace, key, QDBusVariant(QVariant::fromValue(value)));
    }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        if (nameSpace != appearanceNamespace || !values.contains(key)) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            // sendErrorReply has already answered the call and marked the reply as handled, so
            // this empty value is not sent.
            return {};
        }
        // The inner QDBusVariant is the older portals' extra layer; a reader that unwraps only
        // once would find a variant here instead of a number.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(values.value(key)))));
    }

signals:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

// Holds the portal and the preferences as members, so they outlive the readers that tests keep as
// locals and that point at prefs.
class PortalTest : public PrivateBusTest {
protected:
    // Puts the portal on the bus. A test that skips this call runs against a bus without one.
    void servePortal()
    {
        // Qt looks connections up by name, so the shared counter keeps each distinct: portal-1,
        // then client-2, client-3 and so on.
        QDBusConnection bus = connect(QStringLiteral("portal-%1").arg(++m_names));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }

    // A new reader on its own connection, once its first reads have answered.
    std::unique_ptr<PortalSystemAppearance> reader()
    {
        auto appearance = std::make_unique<PortalSystemAppearance>(connect(QStringLiteral("client-%1").arg(++m_names)), &prefs);
        // Reads are asynchronous; without this wait a test could see the starting defaults instead
        // of the portal's answers.
        EXPECT_TRUE(TestSupport::spinUntil([&] { return appearance->isReady(); }));
        return appearance;
    }

    FakePortal portal;
    PreferenceStore prefs;
    int m_names = 0;
};
} // namespace

TEST_F(PortalTest, ColorSchemeValuesMapToThePreference)
{
    servePortal();
    // 7 is a value outside the known range, and nullopt leaves the key out so that Read answers
    // NotFound; both must end as no preference.
    const std::pair<std::optional<uint>, Scheme> cases[] = {
        {0u, Scheme::noPreference}, {1u, Scheme::dark}, {2u, Scheme::light}, {7u, Scheme::noPreference},
        {std::nullopt, Scheme::noPreference},
    };
    for (const auto& [value, expected] : cases) {
        portal.values.clear();
        if (value)
            portal.values.insert(QStringLiteral("color-scheme"), *value);
        // A new reader for each case, because the table is changed here without a signal and an
        // existing reader would not notice.
        const auto appearance = reader();
        EXPECT_EQ(appearance->prefersDark(), expected) << (value ? int(*value) : -1);
        EXPECT_FALSE(appearance->increaseContrast());
        EXPECT_FALSE(appearance->reduceMotion());
        EXPECT_FALSE(appearance->reduceTransparency());
    }
}

TEST_F(PortalTest, ContrastAndReducedMotionTurnTheirFlagsOn)
{
    servePortal();
    portal.values = {{QStringLiteral("contrast"), 1u}, {QStringLiteral("reduced-motion"), 1u}};
    const auto appearance = reader();
    EXPECT_TRUE(appearance->increaseContrast());
    EXPECT_TRUE(appearance->reduceMotion());
    EXPECT_FALSE(appearance->reduceTransparency()); // the desktop has no such setting
}

TEST_F(PortalTest, AChangeWhileRunningIsFollowed)
{
    servePortal();
    portal.values = {{QStringLiteral("color-scheme"), 2u}};
    const auto appearance = reader();
    ASSERT_EQ(appearance->prefersDark(), Scheme::light);
    int changes = 0;
    QObject::connect(appearance.get(), &SystemAppearance::changed, [&] { ++changes; });
    portal.change(QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(TestSupport::spinUntil([&] { return appearance->prefersDark() == Scheme::dark; }));
    portal.change(QStringLiteral("reduced-motion"), 1);
    EXPECT_TRUE(TestSupport::spinUntil([&] { return appearance->reduceMotion(); }));
    portal.change(QStringLiteral("reduced-motion"), 0);
    EXPECT_TRUE(TestSupport::spinUntil([&] { return !appearance->reduceMotion(); }));
    // One signal for each of the three changes above: scheme to dark, reduced motion on, reduced
    // motion off.
    EXPECT_EQ(changes, 3);
}

TEST_F(PortalTest, NoPortalMeansNoPreferenceAndFlagsOff)
{
    // The reader must become ready even though nothing answers its reads, or the wait inside
    // reader() would fail.
    const auto appearance = reader();
    EXPECT_EQ(appearance->prefersDark(), Scheme::noPreference);
    EXPECT_FALSE(appearance->increaseContrast());
    EXPECT_FALSE(appearance->reduceMotion());
}

TEST_F(PortalTest, EachPreferenceForcesItsFlag)
{
    const auto appearance = reader();
    int changes = 0;
    QObject::connect(appearance.get(), &SystemAppearance::changed, [&] { ++changes; });
    const std::pair<QString, bool (SystemAppearance::*)() const> flags[] = {
        {SystemAppearance::IncreaseContrastKey, &SystemAppearance::increaseContrast},
        {SystemAppearance::ReduceMotionKey, &SystemAppearance::reduceMotion},
        {SystemAppearance::ReduceTransparencyKey, &SystemAppearance::reduceTransparency},
    };
    for (const auto& [key, read] : flags) {
        // The raw pointer is needed because unique_ptr has no ->* operator for calling through a
        // member pointer.
        EXPECT_FALSE((appearance.get()->*read)()) << key.toStdString();
        // Takes effect within setValue: the next line checks the flag without spinning the event
        // loop.
        prefs.setValue(key, true);
        EXPECT_TRUE((appearance.get()->*read)()) << key.toStdString();
        prefs.setValue(key, QStringLiteral("yes")); // not a Bool: off
        EXPECT_FALSE((appearance.get()->*read)()) << key.toStdString();
    }
    // Three flags, each switched on by true and off again by the string, give 3 × 2 = 6 signals.
    EXPECT_EQ(changes, 6);
}

#include "PortalSystemAppearanceTest.moc"
