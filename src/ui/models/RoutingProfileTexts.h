#pragma once

#include "routing/RoutingStrategy.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The one table of how each Vidod Urara profile is named and described, in profile order. Every
// screen that offers or explains a profile reads it here, so the words never drift apart.
class RoutingProfileTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList rawValues READ rawValues CONSTANT)
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
public:
    struct Entry {
        RoutingStrategy strategy;
        QString title;
        QString description;
    };

    explicit RoutingProfileTexts(QObject* parent = nullptr) : QObject(parent) {}

    static const QList<Entry>& all();
    static QString title(RoutingStrategy strategy);
    static QString description(RoutingStrategy strategy);

    static QStringList rawValues();
    static QStringList titles();
    // Of a stored profile text, read the way the engine reads it (older names understood,
    // anything unknown is the balanced profile).
    Q_INVOKABLE static QString storedTitle(const QString& stored);
    Q_INVOKABLE static QString storedDescription(const QString& stored);
    Q_INVOKABLE static int storedIndex(const QString& stored);
};
