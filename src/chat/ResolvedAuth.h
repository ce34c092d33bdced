#pragma once

#include <QString>

// A provider key ready for a request.
struct ResolvedAuth {
    QString apiKey; // trimmed, never empty
};
