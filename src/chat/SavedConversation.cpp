/*
 * Converts a conversation to and from its JSON record, handing messages, dates and ids to shared
 * helpers. Reading fills a whole conversation first and asks the reader for its verdict once at
 * the end, so a half-read record is never returned.
 */
#include "chat/SavedConversation.h"
#include "chat/JsonRecordForms.h"
#include "chat/JsonRecordReader.h"

QJsonObject SavedConversation::toJson() const
{
    QJsonObject json {{QStringLiteral("id"), JsonRecordForms::uuidText(id)},
                      {QStringLiteral("title"), title},
                      {QStringLiteral("date"), JsonRecordForms::dateValue(date)},
                      {QStringLiteral("transcript"), JsonRecordForms::arrayOf(transcript)},
                      {QStringLiteral("history"), JsonRecordForms::arrayOf(history)},
                      {QStringLiteral("isPinned"), isPinned},
                      {QStringLiteral("isArchived"), isArchived}};
    // An absent optional leaves its key out instead of writing null, and reads back as absent.
    if (providerID)
        json.insert(QStringLiteral("providerID"), *providerID);
    if (modelID)
        json.insert(QStringLiteral("modelID"), *modelID);
    if (pinnedAt)
        json.insert(QStringLiteral("pinnedAt"), JsonRecordForms::dateValue(*pinnedAt));
    return json;
}

std::optional<SavedConversation> SavedConversation::fromJson(const QJsonValue& json, QString* error)
{
    JsonRecordReader reader(json, "conversation");
    SavedConversation conversation;
    // A record without an id gets a different one at each read, so two reads of it compare
    // unequal.
    conversation.id = reader.optionalUuid("id").value_or(QUuid::createUuid());
    conversation.title = reader.string("title");
    conversation.date = reader.optionalDate("date").value_or(Clock::shared()->now());
    conversation.transcript = reader.optionalList<ChatMessage>("transcript").value_or(QList<ChatMessage> {});
    conversation.history = reader.optionalList<LLMMessage>("history").value_or(QList<LLMMessage> {});
    conversation.providerID = reader.optionalString("providerID");
    conversation.modelID = reader.optionalString("modelID");
    conversation.isPinned = reader.optionalBool("isPinned").value_or(false);
    // Read independently of isPinned: a record may have one without the other, and neither is
    // adjusted to match.
    conversation.pinnedAt = reader.optionalDate("pinnedAt");
    conversation.isArchived = reader.optionalBool("isArchived").value_or(false);
    // Must come after the last field is read, so that it covers them all.
    if (!reader.finish(error))
        return std::nullopt;
    return conversation;
}
