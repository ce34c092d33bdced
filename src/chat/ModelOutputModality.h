/*
 * Maps output modalities to and from lower-case text, with the parser searching the writer's
 * results. A case missing from the parser's list could be written but not read back.
 */
#pragma once

#include <QString>
#include <optional>

enum class ModelOutputModality { Text, Image, Audio };

inline QString rawValue(ModelOutputModality modality)
{
    switch (modality) {
    case ModelOutputModality::Text: return QStringLiteral("text");
    case ModelOutputModality::Image: return QStringLiteral("image");
    case ModelOutputModality::Audio: return QStringLiteral("audio");
    }
    return {};
}

/* "file" gives nullopt here, although it is a valid input modality. */
inline std::optional<ModelOutputModality> modelOutputModalityFromRawValue(const QString& raw)
{
    for (auto modality : {ModelOutputModality::Text, ModelOutputModality::Image, ModelOutputModality::Audio}) {
        if (rawValue(modality) == raw)
            return modality;
    }
    return std::nullopt;
}
