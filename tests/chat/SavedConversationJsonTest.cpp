/*
 * Checks how a saved conversation is written to JSON and read back, and which damaged records the
 * reader refuses. Most tests start from fullConversation(), turn it into JSON with toJson(),
 * sometimes edit that object through editAt(), and read the result with
 * SavedConversation::fromJson(), often by way of real JSON text in throughFile(). A refused record
 * shows as an empty optional plus a filled error string. The fixture puts a manual clock in place
 * for each of its tests, so a date filled in by the reader can be compared exactly. The last test
 * needs no clock and checks the equality operators that the round trip relies on.
 */
#include "chat/SavedConversation.h"
#include "ChatTestPrinting.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The trailing Z makes the result UTC, and the fraction is read as part of a second, so ".5Z"
// means 500 ms. A malformed string would give an invalid QDateTime rather than a failure here.
QDateTime at(const char* isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODateWithMs);
}

// Paired with sorted(): both sides of a comparison go through the same sort, so an expectation can
// list keys in any order while an extra or lost key still fails it.
QStringList sortedKeys(const QJsonObject& object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// Every field set, in every record, so a lost field shows as an inequality.
SavedConversation fullConversation()
{
    // The two events share name and summary and differ in status, so both outcomes get written.
    // The quotes and the check mark need escaping or UTF-8 in the JSON text.
    ToolEvent search;
    search.name = QStringLiteral("web_search");
    search.summary = QStringLiteral("Search: qt \"quotes\" ✓");
    search.status = ToolEvent::Status::Success;
    ToolEvent fetch = search;
    // The copy took over the id of the first event along with the rest, so it gets one of its own.
    fetch.id = QUuid::createUuid();
    fetch.status = ToolEvent::Status::Failure;

    Attachment picture;
    picture.filename = QStringLiteral("café.png");
    picture.mimeType = QStringLiteral("image/png");
    // The length is given because the data holds a zero byte: without it the array would end
    // there, at 8 bytes instead of 11.
    picture.data = QByteArray("\x89PNG\r\n\x1a\n\0\xff\xfe", 11);

    ChatMessage question;
    question.role = ChatRole::User;
    question.text = QStringLiteral("What is in this picture? 👨‍👩‍👧");
    question.attachments = {picture, picture};
    // Both entries are copies of one picture, so the second needs its own id to be a separate
    // record.
    question.attachments[1].id = QUuid::createUuid();
    question.date = at("2024-05-01T10:00:00.125Z");

    ChatMessage answer;
    answer.role = ChatRole::Assistant;
    answer.text = QStringLiteral("A cat.\nLine two.");
    answer.toolEvents = {search, fetch};
    answer.date = at("2000-12-31T23:59:59.5Z"); // before the reference date: a negative number
    answer.feedback = ResponseFeedback::Reported;

    // These are filled by position: role, content, tool calls, tool call id, name, images, thought
    // signature. Between them the three messages set each of these at least once, and each message
    // leaves some empty so that absent fields are covered too.
    LLMMessage user {QStringLiteral("user"), QStringLiteral("What is in this picture?"), std::nullopt,
                     std::nullopt, std::nullopt,
                     QList<LLMImage> {{QStringLiteral("image/png"), QStringLiteral("iVBORw0KGgo=")}},
                     std::nullopt};
    LLMMessage call {QStringLiteral("assistant"), std::nullopt,
                     QList<LLMToolCall> {{QStringLiteral("call_1"), QStringLiteral("web_search"),
                                          QStringLiteral("{\"query\":\"cat\"}"), QStringLiteral("sig-a")}},
                     std::nullopt, std::nullopt, std::nullopt, QStringLiteral("sig-turn")};
    LLMMessage result {QStringLiteral("tool"), QStringLiteral("{\"ok\":true}"), std::nullopt,
                       QStringLiteral("call_1"), QStringLiteral("web_search"), std::nullopt, std::nullopt};

    SavedConversation conversation;
    conversation.title = QStringLiteral("Cats");
    conversation.date = at("2024-05-01T10:00:03.250Z");
    conversation.transcript = {question, answer};
    conversation.history = {user, call, result};
    conversation.providerID = QStringLiteral("openai");
    conversation.modelID = QStringLiteral("gpt-4o");
    conversation.isPinned = true;
    conversation.pinnedAt = at("2024-05-02T08:30:00Z");
    conversation.isArchived = true;
    return conversation;
}

// Through the bytes of a file, as the conversation store reads and writes them.
std::optional<SavedConversation> throughFile(const QJsonObject& json, QString* error = nullptr)
{
    // Going through text rather than handing the object over directly also tests escaping, UTF-8
    // and the printed form of numbers. Text that did not parse would arrive as an empty object,
    // which has no title and so is refused.
    const QByteArray bytes = QJsonDocument(json).toJson();
    return SavedConversation::fromJson(QJsonDocument::fromJson(bytes).object(), error);
}

// Edits the object under `key` (an index into an array for nested records).
void editAt(QJsonObject& object, const QString& key, qsizetype index,
            const std::function<void(QJsonObject&)>& edit)
{
    // Qt's JSON containers are values, so the array and the element are copies. The edited element
    // has to be put back into the array and the array back into the object, or the edit is lost.
    // The index must exist already, since replace() does not append.
    QJsonArray array = object.value(key).toArray();
    QJsonObject element = array.at(index).toObject();
    edit(element);
    array.replace(index, element);
    object.insert(key, array);
}

// The clock is a member, so it lives as long as the test that uses it, and TearDown() takes the
// pointer away before the member is destroyed.
class SavedConversationJson : public ::testing::Test {
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override { Clock::install(nullptr); }
    // Later than any date in fullConversation(), so a default date cannot be mistaken for a stored
    // one.
    ManualClock clock {at("2030-01-01T00:00:00Z")};
};
}

TEST_F(SavedConversationJson, FullConversationSurvivesAWriteAndARead)
{
    const SavedConversation original = fullConversation();
    QString error;
    const std::optional<SavedConversation> read = throughFile(original.toJson(), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(*read, original);
    // Compares the picture's bytes on their own, including the zero byte and those above 0x7F, so
    // a loss there is reported by itself.
    EXPECT_EQ(read->transcript[0].attachments[0].data, original.transcript[0].attachments[0].data);
}

TEST_F(SavedConversationJson, WritesExactlyTheRecordKeysAndForms)
{
    const SavedConversation conversation = fullConversation();
    const QJsonObject json = conversation.toJson();
    // The whole key set is compared, so renaming, adding or dropping a key in the written form
    // fails here even if reading and writing still agree with each other.
    EXPECT_EQ(sortedKeys(json), sorted({"id", "title", "date", "transcript", "history", "providerID",
                                        "modelID", "isPinned", "pinnedAt", "isArchived"}));
    // Ids are written in upper case without braces.
    EXPECT_EQ(json["id"].toString(), conversation.id.toString(QUuid::WithoutBraces).toUpper());
    // Dates are numbers of seconds since 2001-01-01 UTC, which is 978307200 in Unix time. Here
    // 1714638600 - 978307200 gives 736331400.
    EXPECT_EQ(json["pinnedAt"].toDouble(), at("2024-05-02T08:30:00Z").toSecsSinceEpoch() - 978307200.0);
    EXPECT_TRUE(json["isPinned"].isBool());

    const QJsonObject question = json["transcript"][0].toObject();
    EXPECT_EQ(sortedKeys(question), sorted({"id", "role", "text", "toolEvents", "attachments", "date"}));
    EXPECT_EQ(question["role"].toString(), "user");
    // toSecsSinceEpoch() gives whole seconds, so the 125 ms are added by hand. 0.125 is exact in
    // binary, which is why plain equality works: 736250400.125.
    EXPECT_EQ(question["date"].toDouble(), at("2024-05-01T10:00:00Z").toSecsSinceEpoch() - 978307200.0 + 0.125);
    const QJsonObject attachment = question["attachments"][0].toObject();
    EXPECT_EQ(sortedKeys(attachment), sorted({"id", "filename", "mimeType", "data"}));
    // The 11 raw bytes become 16 Base64 characters: three groups of three, then two bytes with one
    // "=" of padding.
    EXPECT_EQ(attachment["data"].toString(), "iVBORw0KGgoA//4=");

    const QJsonObject answer = json["transcript"][1].toObject();
    EXPECT_EQ(answer["feedback"].toString(), "reported");
    // Half a second before the start of 2001, so the fraction must survive below zero as well.
    EXPECT_EQ(answer["date"].toDouble(), -0.5);
    const QJsonObject event = answer["toolEvents"][1].toObject();
    EXPECT_EQ(sortedKeys(event), sorted({"id", "name", "summary", "status"}));
    EXPECT_EQ(event["status"].toString(), "failure");

    const QJsonObject user = json["history"][0].toObject();
    // Only the fields this message has appear; tool calls, tool call id, name and signature are
    // left out rather than written as null.
    EXPECT_EQ(sortedKeys(user), sorted({"role", "content", "images"}));
    EXPECT_EQ(sortedKeys(user["images"][0].toObject()), sorted({"mimeType", "base64"}));
    const QJsonObject call = json["history"][1].toObject();
    EXPECT_EQ(sortedKeys(call), sorted({"role", "toolCalls", "thoughtSignature"}));
    EXPECT_EQ(sortedKeys(call["toolCalls"][0].toObject()), sorted({"id", "name", "argumentsJSON", "thoughtSignature"}));
    // The arguments stay a string holding JSON text and are not unfolded into a nested object.
    EXPECT_TRUE(call["toolCalls"][0]["argumentsJSON"].isString());
    EXPECT_EQ(sortedKeys(json["history"][2].toObject()), sorted({"role", "content", "toolCallID", "name"}));
}

TEST_F(SavedConversationJson, AbsentOptionalFieldsAreLeftOutButFlagsAreAlwaysWritten)
{
    SavedConversation conversation;
    conversation.title = QStringLiteral("Plain");
    ChatMessage message;
    conversation.transcript = {message};
    const QJsonObject json = conversation.toJson();
    // The empty history still appears as a key, while providerID, modelID and pinnedAt are missing
    // because they have no value.
    EXPECT_EQ(sortedKeys(json), sorted({"id", "title", "date", "transcript", "history", "isPinned", "isArchived"}));
    // The fallback is true, so a flag that is missing or not a boolean fails the check instead of
    // passing as false.
    EXPECT_FALSE(json["isPinned"].toBool(true));
    EXPECT_FALSE(json["isArchived"].toBool(true));
    EXPECT_FALSE(json["transcript"][0].toObject().contains("feedback"));
}

TEST_F(SavedConversationJson, ConversationWithOnlyATitleTakesEveryDefault)
{
    // The second text spells out null for the other fields, which must read the same as leaving
    // them out.
    for (const char* text : {R"({"title": "Old"})",
                             R"({"title": "Old", "id": null, "date": null, "transcript": null, "history": null,
                                 "providerID": null, "modelID": null, "isPinned": null, "pinnedAt": null,
                                 "isArchived": null})"}) {
        SCOPED_TRACE(text);
        const auto read = SavedConversation::fromJson(QJsonDocument::fromJson(text).object());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->title, "Old");
        EXPECT_FALSE(read->id.isNull());
        // The manual clock does not move by itself, so the default date equals now() exactly.
        EXPECT_EQ(read->date, clock.now());
        EXPECT_TRUE(read->transcript.isEmpty());
        EXPECT_TRUE(read->history.isEmpty());
        EXPECT_FALSE(read->providerID);
        EXPECT_FALSE(read->modelID);
        EXPECT_FALSE(read->isPinned);
        EXPECT_FALSE(read->pinnedAt);
        EXPECT_FALSE(read->isArchived);
    }
    const QJsonObject titleOnly {{"title", "Old"}};
    // The default id is made afresh at each reading, so one record without an id read twice gives
    // two different ids.
    EXPECT_NE(SavedConversation::fromJson(titleOnly)->id, SavedConversation::fromJson(titleOnly)->id);
}

TEST_F(SavedConversationJson, TolerantReadingAndWhatMakesARecordUnreadable)
{
    using Edit = std::function<void(QJsonObject&)>;
    // The edits capture by copy because they run long after these helpers have returned. The key
    // is kept as a bare pointer, which holds because the table passes string literals.
    auto set = [](const char* key, QJsonValue value) -> Edit {
        return [=](QJsonObject& o) { o.insert(QLatin1String(key), value); };
    };
    auto drop = [](const char* key) -> Edit { return [=](QJsonObject& o) { o.remove(QLatin1String(key)); }; };
    // An edit of the n-th element of an array of records.
    auto in = [](const char* key, qsizetype index, Edit edit) -> Edit {
        // Edits nest: in("transcript", 1, in("toolEvents", 0, e)) applies e to
        // transcript[1].toolEvents[0], and each level writes its changed array back.
        return [=](QJsonObject& o) { editAt(o, QLatin1String(key), index, edit); };
    };
    struct Case {
        const char* name;
        Edit edit;
        bool readable;
    };
    // The rules differ by level. A conversation may lack an id or a date and take defaults, but a
    // message may not. Null counts as absent for optional fields, yet a title must be a string. A
    // wrong type is refused, never converted, and one bad nested record makes the whole
    // conversation unreadable.
    const std::vector<Case> cases {
        {"unchanged", [](QJsonObject&) {}, true},
        {"no title", drop("title"), false},
        {"null title", set("title", QJsonValue::Null), false},
        {"numeric title", set("title", 7), false},
        {"id in lower case", set("id", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), true},
        {"id that is not a UUID", set("id", "not-a-uuid"), false},
        {"id in braces", set("id", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"), false},
        {"id as a number", set("id", 1), false},
        {"date as text", set("date", "2024-05-01"), false},
        {"date beyond any calendar", set("date", 1e300), false},
        {"isPinned as text", set("isPinned", "true"), false},
        {"isArchived as a number", set("isArchived", 1), false},
        {"pinnedAt as text", set("pinnedAt", "yesterday"), false},
        {"providerID as a number", set("providerID", 3), false},
        {"modelID as an object", set("modelID", QJsonObject {}), false},
        {"transcript as an object", set("transcript", QJsonObject {}), false},
        {"history as text", set("history", "[]"), false},
        {"message without toolEvents", in("transcript", 1, drop("toolEvents")), false},
        {"message without attachments", in("transcript", 0, drop("attachments")), false},
        {"message with empty arrays", in("transcript", 1, set("toolEvents", QJsonArray {})), true},
        {"message without feedback", in("transcript", 1, drop("feedback")), true},
        {"message with null feedback", in("transcript", 1, set("feedback", QJsonValue::Null)), true},
        {"message with unknown feedback", in("transcript", 1, set("feedback", "meh")), false},
        {"message with unknown role", in("transcript", 0, set("role", "robot")), false},
        {"message with upper-case role", in("transcript", 0, set("role", "User")), false},
        {"message without text", in("transcript", 0, drop("text")), false},
        {"message without date", in("transcript", 0, drop("date")), false},
        {"message without id", in("transcript", 0, drop("id")), false},
        {"message as text", set("transcript", QJsonArray {"hello"}), false},
        {"tool event with unknown status", in("transcript", 1, in("toolEvents", 0, set("status", "done"))), false},
        {"tool event without summary", in("transcript", 1, in("toolEvents", 1, drop("summary"))), false},
        {"attachment whose data is not Base64", in("transcript", 0, in("attachments", 1, set("data", "@@@"))), false},
        {"attachment without data", in("transcript", 0, in("attachments", 0, drop("data"))), false},
        {"history message without role", in("history", 2, drop("role")), false},
        {"history message with null content", in("history", 0, set("content", QJsonValue::Null)), true},
        {"history content as a number", in("history", 0, set("content", 1)), false},
        {"tool call without name", in("history", 1, in("toolCalls", 0, drop("name"))), false},
        {"tool call arguments as an object", in("history", 1, in("toolCalls", 0, set("argumentsJSON", QJsonObject {}))), false},
        {"image without base64", in("history", 0, in("images", 0, drop("base64"))), false},
    };
    const QJsonObject valid = fullConversation().toJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own copy, so no edit carries over to the next.
        QJsonObject json = valid;
        c.edit(json);
        QString error;
        const std::optional<SavedConversation> read = throughFile(json, &error);
        EXPECT_EQ(read.has_value(), c.readable) << error.toStdString();
        // The error text must be empty exactly when the record was readable, so a refusal without
        // a reason fails too.
        EXPECT_EQ(error.isEmpty(), c.readable);
    }
}

TEST_F(SavedConversationJson, NullOptionalsInsideReadAsAbsent)
{
    QJsonObject json = fullConversation().toJson();
    editAt(json, "transcript", 1, [](QJsonObject& m) { m.insert("feedback", QJsonValue::Null); });
    editAt(json, "history", 1, [](QJsonObject& m) { m.insert("thoughtSignature", QJsonValue::Null); });
    const auto read = throughFile(json);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->transcript[1].feedback);
    EXPECT_FALSE(read->history[1].thoughtSignature);
    // The signature of the call is separate from that of its message, so clearing the outer one
    // must leave this one alone.
    EXPECT_EQ(read->history[1].toolCalls->at(0).thoughtSignature, "sig-a");
}

TEST_F(SavedConversationJson, NonObjectDocumentIsUnreadable)
{
    // These go straight to fromJson(), since throughFile() takes only objects. The last value is a
    // JSON null.
    for (const QJsonValue& value : {QJsonValue(QJsonArray {}), QJsonValue("title"), QJsonValue()}) {
        QString error;
        EXPECT_FALSE(SavedConversation::fromJson(value, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ChatRecords, EqualityComparesEveryField)
{
    ChatMessage message;
    message.text = QStringLiteral("hi");
    // Copied rather than built anew, so the two differ in nothing but the field changed next.
    ChatMessage rated = message;
    rated.feedback = ResponseFeedback::Good;
    EXPECT_NE(message, rated);
    rated.feedback.reset();
    EXPECT_EQ(message, rated);

    Attachment a;
    // Both arrays start with a zero byte and differ only after it, so a comparison that stopped at
    // the zero would wrongly find them equal.
    a.data = QByteArray("\0\1", 2);
    Attachment b = a;
    EXPECT_EQ(a, b);
    b.data = QByteArray("\0\2", 2);
    EXPECT_NE(a, b);
}
