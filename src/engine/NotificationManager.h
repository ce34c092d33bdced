#pragma once

#include <QString>

// Local notifications at the end of a run, through NotificationCenter::shared(). Both calls
// return at once; the work finishes on the event loop and nothing is reported back.
namespace NotificationManager {
// Asks for permission only while it is undetermined, so the user is asked until they answer once.
void requestAuthorizationIfNeeded();
// Posts one notification with the default sound when notifications are authorized (or
// provisionally authorized); otherwise drops it silently.
void notify(const QString& title, const QString& body);
}
