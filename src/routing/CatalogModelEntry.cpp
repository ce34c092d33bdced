/*
 * Decodes one catalog row from JSON, all or nothing. Fields are collected in a local entry, and
 * the first missing or mistyped one returns nullopt, so a caller never gets a half-filled row.
 */
#include "routing/CatalogModelEntry.h"

#include "routing/JsonFields.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<CatalogModelEntry> CatalogModelEntry::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    CatalogModelEntry entry;
    const QJsonValue capabilities = object.value(QStringLiteral("capabilities"));
    if (!capabilities.isArray())
        return std::nullopt;
    // A single element that is not text fails the whole row, while an empty array is accepted. The
    // texts are not matched against known capabilities here.
    for (const QJsonValue& capability : capabilities.toArray()) {
        if (!capability.isString())
            return std::nullopt;
        entry.capabilities.append(capability.toString());
    }
    const QJsonValue isPrivate = object.value(QStringLiteral("isPrivatePath"));
    if (!isPrivate.isBool())
        return std::nullopt;
    entry.isPrivatePath = isPrivate.toBool();

    const QJsonValue note = object.value(QStringLiteral("pricingNote"));
    // A missing note and a null one both leave the field absent. Another type, such as a number,
    // fails the row although the note is optional.
    if (note.isString())
        entry.pricingNote = note.toString();
    else if (!note.isUndefined() && !note.isNull())
        return std::nullopt;

    const bool complete = JsonFields::readText(object, "providerID", entry.providerID)
        && JsonFields::readText(object, "modelID", entry.modelID)
        && JsonFields::readText(object, "lifecycle", entry.lifecycle)
        && JsonFields::readInteger(object, "quality", entry.quality)
        && JsonFields::readInteger(object, "coding", entry.coding)
        && JsonFields::readInteger(object, "speed", entry.speed)
        && JsonFields::readInteger(object, "economy", entry.economy)
        && JsonFields::readInteger(object, "planning", entry.planning);
    if (!complete)
        return std::nullopt;
    return entry;
}
