#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QuorTheme;

// `role` composited over `base` in the active theme, unadjusted, for the effective appearance
// (ThemeRuntime::layered): `QuorLayeredColor { role: ThemeRole.ChipFill; base: ThemeRole.ChatBackground }`.
class QuorLayeredColor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
    Q_PROPERTY(int base READ base WRITE setBase NOTIFY baseChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
public:
    explicit QuorLayeredColor(QObject* parent = nullptr);

    int role() const { return m_role; }
    void setRole(int role);
    int base() const { return m_base; }
    void setBase(int base);
    QColor color() const { return m_color; }

signals:
    void roleChanged();
    void baseChanged();
    void colorChanged();

private:
    void update();

    QPointer<QuorTheme> m_theme;
    int m_role = 0;
    int m_base = 0;
    QColor m_color;
};
