/*
 * Maps input modalities to and from lower-case text. Parsing compares against the writer's output,
 * so the strings stand in one place, but a new case needs an entry in both the switch and the
 * parser's list.
 */
#pragma once

#include <QString>
#include <optional>

enum class ModelInputModality { Text, Image, File, Audio };

inline QString rawValue(ModelInputModality modality)
{
    switch (modality) {
    case ModelInputModality::Text: return QStringLiteral("text");
    case ModelInputModality::Image: return QStringLiteral("image");
    case ModelInputModality::File: return QStringLiteral("file");
    case ModelInputModality::Audio: return QStringLiteral("audio");
    }
    return {};
}

/* The match is exact: "image" parses, "Image" gives nullopt. */
inline std::optional<ModelInputModality> modelInputModalityFromRawValue(const QString& raw)
{
    for (auto modality : {ModelInputModality::Text, ModelInputModality::Image, ModelInputModality::File,
                          ModelInputModality::Audio}) {
        if (rawValue(modality) == raw)
            return modality;
    }
    return std::nullopt;
}
