#pragma once

#include <QLoggingCategory>

// Every class logs under "<app id>.<Category>". Messages carry the failing operation and the
// error text, never a key, a token or the text of a message.
#define QUOR_LOGGING_CATEGORY(function, category) \
    Q_LOGGING_CATEGORY(function, QUORSPAN_APP_ID "." category)
