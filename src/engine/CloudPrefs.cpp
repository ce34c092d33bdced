/*
 * Lets a preference change through to the shared store only if its key is on a fixed list.
 */
#include "engine/CloudPrefs.h"

#include "platform/PreferenceStore.h"

namespace CloudPrefs {
const QStringList& mirroredKeys()
{
    static const QStringList keys{
        "themeMode", "accentColor", "smartRoutingEnabled", "routingStrategy", "toolsEnabled",
        "activeProviderID", "activeModelID", "customBaseURL", "customModel",
    };
    return keys;
}

void set(const QVariant& value, const QString& key)
{
    if (!mirroredKeys().contains(key))
        return;
    // An empty string or false is still valid, so it is stored; QVariant() removes the key.
    if (!value.isValid())
        PreferenceStore::shared()->remove(key);
    else
        PreferenceStore::shared()->setValue(key, value);
}
}
