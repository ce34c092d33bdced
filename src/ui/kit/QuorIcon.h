#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One of our symbol icons (resources/icons/<name>.svg) drawn in one colour. The SVG is rendered
// and tinted on the CPU into the item's texture at the window's device pixel ratio, so the glyph
// stays sharp on any screen and under the software scene graph. An unknown name draws nothing.
class QuorIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY nameChanged)
public:
    explicit QuorIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isValid() const;

    // The resource path of a symbol; empty when there is no such icon.
    static QString resourcePath(const QString& name);
    // The symbol at `size` device pixels in `color`; null for an unknown name or an empty size.
    static QImage render(const QString& name, const QColor& color, QSize size);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
};
