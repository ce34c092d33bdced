#pragma once

#include <QString>
#include <array>

// The overlay laid over a background picture to keep the transcript readable; stored by its raw
// value (the case name).
enum class ChatReadabilityMode { automatic, lightScrim, darkScrim, dim, off };

inline constexpr std::array<ChatReadabilityMode, 5> allChatReadabilityModes{
    ChatReadabilityMode::automatic, ChatReadabilityMode::lightScrim, ChatReadabilityMode::darkScrim,
    ChatReadabilityMode::dim,       ChatReadabilityMode::off,
};

QString rawValue(ChatReadabilityMode mode);
