/*
 * Maps roles to their stored texts and back, with one switch serving both directions.
 */
#pragma once

#include <QString>
#include <optional>

// Who wrote a transcript message. The raw values are stored in conversation files.
enum class ChatRole { User, Assistant, System, Tool };

inline QString rawValue(ChatRole role)
{
    switch (role) {
    case ChatRole::User: return QStringLiteral("user");
    case ChatRole::Assistant: return QStringLiteral("assistant");
    case ChatRole::System: return QStringLiteral("system");
    case ChatRole::Tool: return QStringLiteral("tool");
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return {};
}

inline std::optional<ChatRole> chatRoleFromRawValue(const QString& raw)
{
    // A new role must be added to this list too, or its stored text will not be recognised.
    // Matching is exact: "User" gives none.
    for (auto role : {ChatRole::User, ChatRole::Assistant, ChatRole::System, ChatRole::Tool}) {
        if (rawValue(role) == raw)
            return role;
    }
    return std::nullopt;
}
