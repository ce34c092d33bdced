#pragma once

#include "theme/ChatBackgroundKind.h"
#include "theme/ChatReadabilityMode.h"
#include "theme/ThemeColor.h"
#include "theme/ThemeImageTransform.h"

#include <QJsonObject>
#include <QString>
#include <optional>

class QJsonValue;

// The chat background of a theme. Every field is kept whatever the kind, so switching the kind
// back and forth in the editor loses nothing.
struct ChatBackgroundConfig {
    ChatBackgroundKind kind = ChatBackgroundKind::none;
    ThemeColor solid;
    ThemeColor gradientStart;
    ThemeColor gradientEnd;
    std::optional<QString> imageFileName; // a file of the background image store
    ThemeImageTransform imageTransform;
    ChatReadabilityMode readability = ChatReadabilityMode::automatic;

    // No colour, no picture: white, a pale blue-to-white gradient kept for the editor.
    static const ChatBackgroundConfig& none();

    // "imageFileName" is written only when present and may be missing when read; every other
    // member is required.
    QJsonObject toJson() const;
    static std::optional<ChatBackgroundConfig> fromJson(const QJsonValue& value, QString* error = nullptr);

    friend bool operator==(const ChatBackgroundConfig&, const ChatBackgroundConfig&) = default;
};
