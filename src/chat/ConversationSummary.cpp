#include "chat/ConversationSummary.h"

#include "chat/ChatRole.h"
#include "chat/JsonRecordReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>
#include <simdjson.h>
#include <string_view>

static_assert(ConversationSummary::readPadding >= simdjson::SIMDJSON_PADDING);

namespace {
const QString TranscriptKey = QStringLiteral("transcript");
const QString HistoryKey = QStringLiteral("history");

// The one rule both readings share: a message counts when it is an object whose "role" is "user".
QString firstUserTextOf(const QJsonArray& transcript)
{
    for (const QJsonValue& message : transcript) {
        const QJsonObject object = message.toObject();
        if (object.value(QLatin1String("role")).toString() == rawValue(ChatRole::User))
            return object.value(QLatin1String("text")).toString();
    }
    return QString();
}

// Most files fit this parser, kept per reading thread; a bigger one gets a parser of its own
// that goes with it, so a thread never keeps the buffers of the largest file it ever met.
constexpr size_t KeptParserCapacity = 256 * 1024;

enum class Outcome { Read, Unreadable, AskQt };

// Turns one scalar of the top-level object into the Qt value QJsonDocument would have made.
// Containers become empty ones: none of the fields taken from them is a container, so only
// their type matters. AskQt for a number Qt might read differently.
Outcome qtValue(simdjson::dom::element value, QJsonValue& out)
{
    using Type = simdjson::dom::element_type;
    switch (value.type()) {
    case Type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        out = QString::fromUtf8(text.data(), qsizetype(text.size()));
        return Outcome::Read;
    }
    case Type::INT64: {
        // Doubles hold every integer up to 2^53 exactly; beyond that rounding is Qt's business.
        const int64_t integer = value.get_int64().value_unsafe();
        if (integer > (int64_t(1) << 53) || integer < -(int64_t(1) << 53))
            return Outcome::AskQt;
        out = double(integer);
        return Outcome::Read;
    }
    case Type::UINT64:
        return Outcome::AskQt;
    case Type::DOUBLE:
        out = value.get_double().value_unsafe();
        return Outcome::Read;
    case Type::BOOL:
        out = value.get_bool().value_unsafe();
        return Outcome::Read;
    case Type::NULL_VALUE:
        out = QJsonValue(QJsonValue::Null);
        return Outcome::Read;
    case Type::ARRAY:
        out = QJsonArray();
        return Outcome::Read;
    case Type::OBJECT:
        out = QJsonObject();
        return Outcome::Read;
    }
    return Outcome::AskQt;
}

// The file's top-level fields, with "transcript" cut down to its first user message and
// "history" to an empty array (when they are arrays), for fromJson to read as Qt would have read
// the whole file.
Outcome readHeader(simdjson::dom::parser& parser, const QByteArray& bytes, QJsonObject& header)
{
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (parser.parse(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), !padded).get(root)
        != simdjson::SUCCESS)
        return Outcome::AskQt; // Qt decides about anything simdjson refuses
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS)
        return Outcome::Unreadable;
    for (const simdjson::dom::key_value_pair field : object) {
        const QString key = QString::fromUtf8(field.key.data(), qsizetype(field.key.size()));
        if (header.contains(key))
            return Outcome::AskQt; // a key given twice: which one counts is Qt's rule
        QJsonValue value;
        if (qtValue(field.value, value) == Outcome::AskQt)
            return Outcome::AskQt;
        simdjson::dom::array messages;
        if (key == TranscriptKey && field.value.get_array().get(messages) == simdjson::SUCCESS) {
            QJsonArray firstUser;
            for (const simdjson::dom::element message : messages) {
                simdjson::dom::object fields;
                if (message.get_object().get(fields) != simdjson::SUCCESS)
                    continue;
                // A key looked up here gives its first value, Qt's reading its last: a message that
                // gives "role" or "text" twice is left to Qt.
                std::optional<simdjson::dom::element> roleValue;
                std::optional<simdjson::dom::element> textValue;
                for (const simdjson::dom::key_value_pair messageField : fields) {
                    std::optional<simdjson::dom::element>* slot = messageField.key == "role" ? &roleValue
                        : messageField.key == "text"                                        ? &textValue
                                                                                            : nullptr;
                    if (!slot)
                        continue;
                    if (slot->has_value())
                        return Outcome::AskQt;
                    *slot = messageField.value;
                }
                std::string_view role;
                if (!roleValue || roleValue->get_string().get(role) != simdjson::SUCCESS || role != "user")
                    continue;
                QJsonValue text;
                if (textValue && qtValue(*textValue, text) == Outcome::AskQt)
                    return Outcome::AskQt;
                firstUser.append(QJsonObject{{QStringLiteral("role"), rawValue(ChatRole::User)}, {QStringLiteral("text"), text}});
                break;
            }
            value = firstUser;
        }
        header.insert(key, value);
    }
    return Outcome::Read;
}
}

CompactText::CompactText(const QString& text)
{
    if (!text.isValidUtf16()) {
        m_asGiven = text;
        return;
    }
    // toUtf8 keeps room for the worst case, three bytes a character: kept for long, the bytes
    // get a buffer of their own size.
    const QByteArray utf8 = text.toUtf8();
    m_utf8 = QByteArray(utf8.constData(), utf8.size());
}

QString CompactText::toString() const
{
    return m_asGiven.isEmpty() ? QString::fromUtf8(m_utf8) : m_asGiven;
}

ConversationSummary ConversationSummary::of(const SavedConversation& record)
{
    ConversationSummary summary;
    summary.id = record.id;
    summary.title = record.title;
    summary.date = record.date;
    summary.providerID = record.providerID;
    summary.modelID = record.modelID;
    summary.isPinned = record.isPinned;
    summary.pinnedAt = record.pinnedAt;
    summary.isArchived = record.isArchived;
    for (const ChatMessage& message : record.transcript) {
        if (message.role == ChatRole::User) {
            summary.firstUserText = CompactText(message.text);
            break;
        }
    }
    return summary;
}

std::optional<ConversationSummary> ConversationSummary::fromJson(const QJsonObject& object, const QUuid& idWhenMissing)
{
    JsonRecordReader reader(object, "conversation");
    ConversationSummary summary;
    summary.id = reader.optionalUuid("id").value_or(idWhenMissing);
    summary.title = reader.string("title");
    summary.date = reader.optionalDate("date").value_or(Clock::shared()->now());
    summary.providerID = reader.optionalString("providerID");
    summary.modelID = reader.optionalString("modelID");
    summary.isPinned = reader.optionalBool("isPinned").value_or(false);
    summary.pinnedAt = reader.optionalDate("pinnedAt");
    summary.isArchived = reader.optionalBool("isArchived").value_or(false);
    if (!reader.ok())
        return std::nullopt;
    for (const QString& key : {TranscriptKey, HistoryKey}) {
        const QJsonValue list = object.value(key);
        if (!list.isUndefined() && !list.isNull() && !list.isArray())
            return std::nullopt;
    }
    summary.firstUserText = CompactText(firstUserTextOf(object.value(TranscriptKey).toArray()));
    return summary;
}

std::optional<ConversationSummary> ConversationSummary::fromFileBytes(const QByteArray& bytes,
                                                                      const QUuid& idWhenMissing)
{
    // simdjson's document parser picks the best kernel this CPU has at run time.
    thread_local simdjson::dom::parser keptParser;
    std::optional<simdjson::dom::parser> ownParser;
    if (size_t(bytes.size()) > KeptParserCapacity)
        ownParser.emplace();
    QJsonObject header;
    switch (readHeader(ownParser ? *ownParser : keptParser, bytes, header)) {
    case Outcome::Read:
        return fromJson(header, idWhenMissing);
    case Outcome::Unreadable:
        return std::nullopt;
    case Outcome::AskQt:
        break;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object(), idWhenMissing);
}
