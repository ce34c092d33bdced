#pragma once

#include <QString>
#include <array>

// Which chat background is drawn; stored by its raw value (the case name).
enum class ChatBackgroundKind { none, solid, gradient, image };

inline constexpr std::array<ChatBackgroundKind, 4> allChatBackgroundKinds{
    ChatBackgroundKind::none, ChatBackgroundKind::solid, ChatBackgroundKind::gradient, ChatBackgroundKind::image,
};

QString rawValue(ChatBackgroundKind kind);
