/*
 * Picks the failed-write text by asking the keyring whether it is available.
 */
#include "ProviderKeyTexts.h"

#include "chat/Keychain.h"

QString ProviderKeyTexts::failedWrite()
{
    return Keychain::isAvailable() ? refusedWrite() : noKeyring();
}
