#pragma once

#include "ui/models/ModelCapability.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What one compact model row shows beyond its two texts: which badges (at most three, none means
// no badge row), its fading, and its one spoken sentence. CompactModelRow.qml draws it.
class CompactModelRowLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title MEMBER m_title NOTIFY inputsChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY inputsChanged)
    Q_PROPERTY(QStringList badges MEMBER m_badges NOTIFY inputsChanged) // ModelCapability raw values
    Q_PROPERTY(bool selected MEMBER m_selected NOTIFY inputsChanged)
    Q_PROPERTY(bool subdued MEMBER m_subdued NOTIFY inputsChanged)

    Q_PROPERTY(QStringList visibleBadges READ visibleBadges NOTIFY layoutChanged)
    Q_PROPERTY(bool showsBadgeRow READ showsBadgeRow NOTIFY layoutChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY layoutChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY layoutChanged)

public:
    static constexpr int maxVisibleBadges = 3;

    struct Layout {
        QList<ModelCapability> visibleBadges;
        bool showsBadgeRow = false;
        double opacity = 1;
        QString accessibleName;

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    explicit CompactModelRowLayout(QObject* parent = nullptr);

    // A subdued row's provider is not ready: spoken as needing a key unless it is the selection.
    static Layout compute(const QString& title, const QString& description, const QList<ModelCapability>& badges,
                          bool selected, bool subdued);

    const Layout& layout() const { return m_layout; }
    QStringList visibleBadges() const;
    bool showsBadgeRow() const { return m_layout.showsBadgeRow; }
    double opacity() const { return m_layout.opacity; }
    QString accessibleName() const { return m_layout.accessibleName; }

signals:
    void inputsChanged();
    void layoutChanged();

private:
    void update();

    QString m_title;
    QString m_description;
    QStringList m_badges;
    bool m_selected = false;
    bool m_subdued = false;
    Layout m_layout;
};
