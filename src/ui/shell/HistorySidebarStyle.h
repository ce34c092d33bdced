#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The history sidebar's fixed colours and its tint rules, for its views (QML: the
// `HistorySidebarStyle` singleton).
class HistorySidebarStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit HistorySidebarStyle(QObject* parent = nullptr) : QObject(parent) {}

    // The system's orange (pins) and indigo (the archive swipe button).
    Q_INVOKABLE static QColor orange(bool dark);
    Q_INVOKABLE static QColor indigo(bool dark);
    // A conversation row's fill: the drawer accent while current, the accent while hovered,
    // else clear.
    Q_INVOKABLE static QColor rowFill(bool current, bool hovered, bool dark, const QColor& drawerAccent,
                                      const QColor& accent);
    Q_INVOKABLE static QColor rowOutline(const QColor& drawerAccent);
    // The drawer background's tint strength on the title header and the bottom bar.
    Q_INVOKABLE static double titleHeaderTintOpacity(bool dark) { return dark ? 0.12 : 0.08; }
    Q_INVOKABLE static double bottomBarTintOpacity(bool dark) { return dark ? 0.24 : 0.16; }
    // `body` (the desktop's body text, drawn as 13 points) scaled to a size on that scale.
    Q_INVOKABLE static QFont font(const QFont& body, double points, int weight, double tracking = 0);
    // A symbol as an image source, for controls that take an icon URL (menu items).
    Q_INVOKABLE static QUrl iconUrl(const QString& name);
};
