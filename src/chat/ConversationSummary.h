#pragma once

#include "chat/SavedConversation.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

// A text kept as UTF-8: half the size of a QString for the Latin scripts most messages are
// written in, which matters for a list that keeps a whole message for each of thousands of files.
// A text that is not valid UTF-16 (a lone surrogate) would not come back whole from UTF-8: it is
// kept as it is, so that toString always gives back exactly what was put in.
class CompactText {
public:
    CompactText() = default;
    explicit CompactText(const QString& text);
    QString toString() const;
    bool isEmpty() const { return m_utf8.isEmpty() && m_asGiven.isEmpty(); }
    friend bool operator==(const CompactText&, const CompactText&) = default;

private:
    QByteArray m_utf8;
    QString m_asGiven;
};

// What the history list needs of a saved conversation, read from its file without its messages:
// the fields its rows show and sort by, and the first user message, which its search also
// matches. A summary is never a stand-in for the record: nothing saves one, and opening or
// changing a conversation reads its whole file.
struct ConversationSummary {
    QUuid id;
    QString title;
    QDateTime date;
    std::optional<QString> providerID;
    std::optional<QString> modelID;
    bool isPinned = false;
    std::optional<QDateTime> pinnedAt;
    bool isArchived = false;
    CompactText firstUserText; // the text of the transcript's first user message; empty when none

    // Spare bytes past a file's end that let fromFileBytes read it in place, without a copy.
    static constexpr qsizetype readPadding = 64;

    static ConversationSummary of(const SavedConversation& record);
    // Reads a conversation file. Its own fields follow SavedConversation::fromJson's rules, except
    // that a missing "id" takes `idWhenMissing`; "transcript" and "history" need only be arrays (or
    // missing, or null), their messages are read when the conversation is opened. nullopt for a
    // file the record cannot come from.
    static std::optional<ConversationSummary> fromFileBytes(const QByteArray& bytes, const QUuid& idWhenMissing);
    // The same over an object already parsed.
    static std::optional<ConversationSummary> fromJson(const QJsonObject& object, const QUuid& idWhenMissing);

    friend bool operator==(const ConversationSummary&, const ConversationSummary&) = default;
};

// One summary, shared by the store's list, its file cache and the sidebar's rows.
using ConversationSummaryRef = std::shared_ptr<const ConversationSummary>;
