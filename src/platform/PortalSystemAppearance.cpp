/*
 * Listens to the desktop portal over D-Bus and turns three appearance keys into the scheme and
 * flags the base class holds. Both constructors end in start(), which subscribes to changes before
 * it sends the reads, so a change made in between still arrives. Replies and change signals meet
 * in apply(), which merges one key's value into the current state. A pending counter tells when
 * the last initial read has finished.
 */
#include "platform/PortalSystemAppearance.h"

#include "platform/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

QUOR_LOGGING_CATEGORY(lcAppearance, "SystemAppearance")

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString contrastKey = QStringLiteral("contrast");
const QString reducedMotionKey = QStringLiteral("reduced-motion");

// Read answers a variant inside a variant on older portals, SettingChanged a single one.
QVariant unwrapped(QVariant value)
{
    // A Read reply holding variant(variant(1)) takes two passes to reach 1; the limit of four
    // bounds the work on deeper nesting.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<qint64> integer(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // toLongLong would also turn the text "1" into 1, so strings are ruled out by their type.
    if (!ok || value.metaType() == QMetaType::fromType<QString>())
        return std::nullopt;
    return number;
}
}

PortalSystemAppearance::PortalSystemAppearance(PreferenceStore* preferences, QObject* parent)
    : PortalSystemAppearance(QDBusConnection::sessionBus(), preferences, parent)
{
}

PortalSystemAppearance::PortalSystemAppearance(const QDBusConnection& bus, PreferenceStore* preferences,
                                               QObject* parent)
    : SystemAppearance(preferences, parent)
    , m_bus(bus)
{
    start();
}

void PortalSystemAppearance::start()
{
    if (!m_bus.isConnected()) {
        qCInfo(lcAppearance) << "no session bus; no desktop appearance settings";
        return;
    }
    qRegisterMetaType<QDBusVariant>(); // the slot's argument must be known by name before connecting
    // A failed subscription costs only the later updates; the reads below are sent either way.
    if (!m_bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString,QString,QDBusVariant))))
        qCWarning(lcAppearance) << "cannot follow the portal's settings:" << m_bus.lastError().message();
    for (const QString& key : {colorSchemeKey, contrastKey, reducedMotionKey})
        read(key);
}

void PortalSystemAppearance::read(const QString& key)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    message << appearanceNamespace << key;
    // Raised for the three reads before the event loop can deliver an answer, so the count runs 3,
    // 2, 1, 0 and ready() fires once.
    ++m_pendingReads;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key] {
        // Deleted later, because the watcher is still emitting the signal that runs this lambda.
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            apply(key, reply.arguments().constFirst());
        else
            qCInfo(lcAppearance) << "no portal value for" << key << reply.errorName();
        // Errors count down too, so a missing key does not hold ready() back.
        if (--m_pendingReads == 0)
            emit ready();
    });
}

void PortalSystemAppearance::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value)
{
    if (nameSpace == appearanceNamespace)
        apply(key, value.variant());
}

void PortalSystemAppearance::apply(const QString& key, const QVariant& raw)
{
    // An empty optional equals neither 1 nor 2, so an unreadable value ends as no preference or a
    // cleared flag.
    const std::optional<qint64> value = integer(unwrapped(raw));
    // Scheme and flags are set together, so both start from their current values; a contrast
    // change must not reset the scheme.
    DesktopFlags flags = desktopFlags();
    ColorScheme scheme = desktopScheme();
    if (key == colorSchemeKey)
        scheme = value == 1 ? ColorScheme::dark : value == 2 ? ColorScheme::light : ColorScheme::noPreference;
    else if (key == contrastKey)
        flags.increaseContrast = value == 1;
    else if (key == reducedMotionKey)
        flags.reduceMotion = value == 1;
    else
        return;
    setDesktopValues(scheme, flags);
}
