#pragma once

#include "ui/kit/StepTimer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The working row's texts: the engine's status without its ellipsis, the status as published
// for the accessibility label, and the elapsed time since the status last changed ("· 3s";
// nothing during the first second). The elapsed time is read afresh from the clock once a
// second while `active`.
class WorkingStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QDateTime changedAt READ changedAt WRITE setChangedAt NOTIFY changedAtChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString shownText READ shownText NOTIFY statusChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTextChanged)
public:
    explicit WorkingStatus(QObject* parent = nullptr);

    QString status() const { return m_status; }
    void setStatus(const QString& status);
    QDateTime changedAt() const { return m_changedAt; }
    void setChangedAt(const QDateTime& changedAt);
    bool active() const { return m_active; }
    void setActive(bool active);
    QString shownText() const { return displayText(m_status); }
    QString elapsedText() const { return m_elapsedText; }

    // Reads the clock and updates the elapsed text (the one-second timer calls it).
    Q_INVOKABLE void tick();

    static QString displayText(const QString& status);
    // "· n s" for n = whole seconds from `changedAt` to `now` (truncated), empty below 1.
    static QString elapsedText(const QDateTime& changedAt, const QDateTime& now);

signals:
    void statusChanged();
    void changedAtChanged();
    void activeChanged();
    void elapsedTextChanged();

private:
    QString m_status;
    QDateTime m_changedAt;
    bool m_active = false;
    QString m_elapsedText;
    StepTimer m_timer;
};
