#pragma once

#include "markdown/MarkdownBlockModel.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// QML's names for the block kinds (`MarkdownBlockModel.Paragraph` …), for the delegate chooser.
struct MarkdownBlockModelForeign {
    Q_GADGET
    QML_FOREIGN(MarkdownBlockModel)
    QML_NAMED_ELEMENT(MarkdownBlockModel)
    QML_UNCREATABLE("made by the transcript")
};

// Measures the block views need from fonts, and the link colour of a styled text.
class MarkdownBlockStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // A fixed line height: the font's own line spacing plus `extra` points.
    Q_INVOKABLE static qreal lineHeight(const QFont& font, qreal extra);
    // What a rich text item at that line height leaves out under its last line: its other lines
    // are `lineHeight` tall, the last only as tall as the font. A text item that goes on with the
    // lines of the one above starts this much below it.
    Q_INVOKABLE static qreal lastLineShortfall(const QFont& font, qreal extra);
    // `font` in italics (the type scale's styles are upright).
    Q_INVOKABLE static QFont italic(const QFont& font);
    // The rich text with its links in `color`: rich text takes link colours from the markup, not
    // from the item. Only the link tags the styled text writes are touched; the model's own
    // text is escaped and holds none.
    Q_INVOKABLE static QString tintLinks(const QString& html, const QColor& color);
};
