#pragma once

#include <QString>
#include <optional>

// The user's rating of a reply. The raw values are stored in conversation files.
enum class ResponseFeedback { Good, Bad, Reported };

inline QString rawValue(ResponseFeedback feedback)
{
    switch (feedback) {
    case ResponseFeedback::Good: return QStringLiteral("good");
    case ResponseFeedback::Bad: return QStringLiteral("bad");
    case ResponseFeedback::Reported: return QStringLiteral("reported");
    }
    return {};
}

inline std::optional<ResponseFeedback> responseFeedbackFromRawValue(const QString& raw)
{
    for (auto feedback : {ResponseFeedback::Good, ResponseFeedback::Bad, ResponseFeedback::Reported}) {
        if (rawValue(feedback) == raw)
            return feedback;
    }
    return std::nullopt;
}
