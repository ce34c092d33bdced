#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The About page's values and the maker's two links, which the Support page's "Help & Support"
// shares. Links go through the one link policy (LinkOpener).
class AboutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString websiteURL READ websiteURL CONSTANT)
    Q_PROPERTY(QString supportURL READ supportURL CONSTANT)
public:
    using QObject::QObject;

    static QString appName() { return QStringLiteral("Quorspan"); }
    // The build's version, "1.0" when the build gives none.
    static QString version();
    static QString versionText(const QString& buildVersion);
    static QString websiteURL();
    static QString supportURL();

    // Whether the desktop took the link.
    Q_INVOKABLE static bool openWebsite();
    Q_INVOKABLE static bool openSupport();
};
