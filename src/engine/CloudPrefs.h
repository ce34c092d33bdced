#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The one place settings code hands a changed preference to the preference mirror. The mirror is
// the preference store itself: only the mirrored keys are written, nothing leaves the machine.
namespace CloudPrefs {
// The nine mirrored keys, in order.
const QStringList& mirroredKeys();

// For a mirrored key (exact, case-sensitive), stores the value in PreferenceStore::shared(), or
// removes the key when the value is invalid (missing). Any other key is left alone.
void set(const QVariant& value, const QString& key);
}
