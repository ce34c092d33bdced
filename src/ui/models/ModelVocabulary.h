#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The picker's words for QML: capability badges and filter chips by raw value.
class ModelVocabulary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The filter raw values in chip order.
    Q_PROPERTY(QStringList filters READ filters CONSTANT)
public:
    explicit ModelVocabulary(QObject* parent = nullptr) : QObject(parent) {}

    static QStringList filters();
    // Empty texts and false for a raw value that names no case.
    Q_INVOKABLE static QString filterTitle(const QString& filter);
    Q_INVOKABLE static QString capabilityTitle(const QString& capability);
    Q_INVOKABLE static QString capabilitySymbol(const QString& capability);
    Q_INVOKABLE static bool isEmphasized(const QString& capability);
};
