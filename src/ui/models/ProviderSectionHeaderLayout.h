#pragma once

#include "ui/models/ProviderConnectionStatus.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a provider section header shows after the provider's name (the status label), the button
// at its end (the status action) and what a screen reader says for the whole row.
// ProviderSectionHeader.qml draws it.
class ProviderSectionHeaderLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title MEMBER m_title NOTIFY inputsChanged)
    Q_PROPERTY(QString subtitle MEMBER m_subtitle NOTIFY inputsChanged)
    Q_PROPERTY(QString status MEMBER m_status NOTIFY inputsChanged) // a ProviderConnectionStatus case name
    Q_PROPERTY(QString statusReason MEMBER m_statusReason NOTIFY inputsChanged)
    Q_PROPERTY(bool isExpanded MEMBER m_isExpanded NOTIFY inputsChanged)
    Q_PROPERTY(bool canToggle MEMBER m_canToggle NOTIFY inputsChanged)
    Q_PROPERTY(bool hasAction MEMBER m_hasAction NOTIFY inputsChanged)

    Q_PROPERTY(QString labelKind READ labelKind NOTIFY layoutChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY layoutChanged)
    Q_PROPERTY(QString labelTextStyle READ labelTextStyle NOTIFY layoutChanged)
    Q_PROPERTY(bool labelSemibold READ labelSemibold NOTIFY layoutChanged)
    Q_PROPERTY(QString labelRole READ labelRole NOTIFY layoutChanged)
    Q_PROPERTY(int labelMaximumLines READ labelMaximumLines NOTIFY layoutChanged)
    Q_PROPERTY(QString actionTitle READ actionTitle NOTIFY layoutChanged)
    Q_PROPERTY(bool actionProminent READ actionProminent NOTIFY layoutChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY layoutChanged)
    Q_PROPERTY(QString accessibleDescription READ accessibleDescription NOTIFY layoutChanged)

public:
    struct Layout {
        QString labelKind;      // "none", "symbol" (labelText is the icon name) or "text"
        QString labelText;
        QString labelTextStyle; // "caption" or "caption2"
        bool labelSemibold = false;
        QString labelRole;      // "ok", "secondary" or "orange"
        int labelMaximumLines = 1;
        QString actionTitle;    // "Key", "Add Key", "Manage"; empty: no button
        bool actionProminent = false; // semibold in the tint colour, else caption in the secondary style
        QString accessibleName;
        QString accessibleDescription; // the hint

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    explicit ProviderSectionHeaderLayout(QObject* parent = nullptr);

    static Layout compute(const QString& title, const QString& subtitle, const ProviderConnectionStatus& status,
                          bool isExpanded, bool canToggle, bool hasAction);

    const Layout& layout() const { return m_layout; }
    QString labelKind() const { return m_layout.labelKind; }
    QString labelText() const { return m_layout.labelText; }
    QString labelTextStyle() const { return m_layout.labelTextStyle; }
    bool labelSemibold() const { return m_layout.labelSemibold; }
    QString labelRole() const { return m_layout.labelRole; }
    int labelMaximumLines() const { return m_layout.labelMaximumLines; }
    QString actionTitle() const { return m_layout.actionTitle; }
    bool actionProminent() const { return m_layout.actionProminent; }
    QString accessibleName() const { return m_layout.accessibleName; }
    QString accessibleDescription() const { return m_layout.accessibleDescription; }

signals:
    void inputsChanged();
    void layoutChanged();

private:
    void update();

    QString m_title;
    QString m_subtitle;
    QString m_status = QStringLiteral("setupRequired");
    QString m_statusReason;
    bool m_isExpanded = false;
    bool m_canToggle = false;
    bool m_hasAction = false;
    Layout m_layout;
};
