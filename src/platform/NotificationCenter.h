#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// The desktop's user-notification service behind one seam. Permission is part of the seam
// because some desktops ask the user; where nobody can be asked, the implementation answers
// Authorized or Denied and asking again does nothing.
class NotificationCenter {
public:
    enum class Authorization { NotDetermined, Denied, Authorized, Provisional };

    struct Request {
        QString identifier; // unique per request, so no notification replaces another
        QString title;
        QString body;
        bool defaultSound = true;
        int delayMs = 0; // shown this long after it is added
    };

    virtual ~NotificationCenter() = default;

    // The current permission; a missing or broken notification service counts as Denied.
    virtual QCoro::Task<Authorization> authorization() = 0;
    // Asks for permission to show alerts, play sounds and badge the icon. The answer is not
    // reported: read authorization() again.
    virtual QCoro::Task<void> requestAuthorization() = 0;
    // Posts one notification. Failures are not reported.
    virtual QCoro::Task<void> add(Request request) = 0;

    static NotificationCenter* shared();            // the installed centre; the desktop's when none was
    static void install(NotificationCenter* center); // not owned; nullptr restores the desktop's
};
