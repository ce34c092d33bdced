#pragma once

#include "platform/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <optional>

// The desktop portal's Settings (namespace "org.freedesktop.appearance"), read once at start
// without blocking and followed through SettingChanged. "color-scheme" 1 is dark and 2 light,
// anything else no preference; "contrast" 1 and "reduced-motion" 1 turn their flag on. Without a
// portal, or without a key, the value stays off / no preference. The desktop has no reduce
// transparency setting: only our preference turns it on.
class PortalSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    // The session bus.
    explicit PortalSystemAppearance(PreferenceStore* preferences = nullptr, QObject* parent = nullptr);
    PortalSystemAppearance(const QDBusConnection& bus, PreferenceStore* preferences = nullptr,
                           QObject* parent = nullptr);

    // True once every initial read has answered (or failed).
    bool isReady() const override { return m_pendingReads == 0; }

public slots:
    // The portal's SettingChanged signal (QtDBus delivers only to public slots).
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void start();
    void read(const QString& key);
    void apply(const QString& key, const QVariant& value);

    QDBusConnection m_bus;
    int m_pendingReads = 0;
};
