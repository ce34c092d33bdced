#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>
#include <qqmlintegration.h>

// The code card's label and the colours it does not take from the theme.
class CodeBlockStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The fence's language upper-cased (full Unicode casing), or "CODE" when it named none.
    Q_INVOKABLE static QString label(const QVariant& language);
    // The label and the copy icon.
    Q_INVOKABLE static QColor metaColor(bool dark);
    Q_INVOKABLE static qreal cardOpacity(bool dark) { return dark ? 0.92 : 1.0; }
    Q_INVOKABLE static QColor outline(bool dark);
    // The monospaced design at the footnote style's size.
    Q_INVOKABLE static QFont codeFont(const QFont& monospaced, const QFont& footnote);
};
