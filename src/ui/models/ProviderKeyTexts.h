#pragma once

#include <QString>

// What the key pages say when the keyring does not take a key: a refusal by a keyring that
// exists, or no keyring on the session at all.
namespace ProviderKeyTexts {
inline QString refusedWrite()
{
    return QStringLiteral("The system keyring refused the write. Check that it is unlocked and try again.");
}
inline QString noKeyring()
{
    return QStringLiteral("No system keyring is available, so the key was not saved. "
                          "Start the desktop keyring service and try again.");
}
// The text for a refused write, asking the keyring whether it is there at all.
QString failedWrite();
}
