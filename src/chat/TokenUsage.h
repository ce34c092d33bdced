#pragma once

#include <QtGlobal>

// Token counts of one model turn, as the provider reported them.
struct TokenUsage {
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;

    friend bool operator==(const TokenUsage&, const TokenUsage&) = default;
};
