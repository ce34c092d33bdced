/*
 * Checks that ConversationSummary::fromFileBytes reads from a conversation file's bytes the same
 * summary that loading the whole record would give. The reference is wholeThenSummary, which
 * parses with Qt, builds a SavedConversation and reduces it with ConversationSummary::of. Each
 * table case goes through both readings, and through both kinds of buffer made by bothBuffers.
 * Further tests pin the one intended difference, that broken messages do not hide a conversation,
 * and the exact round trip of text through CompactText.
 */
#include "chat/ConversationSummary.h"
#include "ChatTestPrinting.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// Stands for the id that the caller takes from the file's name. It is used when the file has no id
// of its own or a null one.
const QUuid FromName = QUuid::fromString(QStringLiteral("0D5E1C3A-7B2F-4C61-9E8D-2A4B6C8E0F13"));

// Builds a record whose first message is not the user's and which holds two questions, so a reader
// that takes the first message, or the last question, gives a wrong firstUserText. The title holds
// a character outside the 16-bit range, and the date has a fraction of a second.
SavedConversation conversation()
{
    SavedConversation c;
    c.title = QStringLiteral("Garden plans 🌱");
    c.date = QDateTime::fromMSecsSinceEpoch(1714557600125, Qt::UTC);
    c.providerID = QStringLiteral("anthropic");
    c.modelID = QStringLiteral("claude-sonnet-4");
    c.isPinned = true;
    c.pinnedAt = c.date.addSecs(30);
    ChatMessage system;
    system.role = ChatRole::System;
    system.text = QStringLiteral("not this one");
    ChatMessage question;
    question.role = ChatRole::User;
    question.text = QStringLiteral("When do I sow \"beans\"?\nAnd peas?");
    Attachment file;
    file.filename = QStringLiteral("notes.txt");
    file.mimeType = QStringLiteral("text/plain");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    file.data = QByteArray("\x00\x01\xff", 3);
    question.attachments = {file};
    ChatMessage answer;
    answer.role = ChatRole::Assistant;
    answer.text = QStringLiteral("In May.");
    // A copy of the question, attachment included, with just the text changed.
    ChatMessage later = question;
    later.text = QStringLiteral("a later question");
    c.transcript = {system, question, answer, later};
    c.history = {LLMMessage{QStringLiteral("user"), question.text, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt}};
    return c;
}

QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// The whole record as the store reads it whole, then cut down to its summary.
std::optional<ConversationSummary> wholeThenSummary(const QByteArray& bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    std::optional<SavedConversation> record = SavedConversation::fromJson(document.object());
    if (!record)
        return std::nullopt;
    // The document is asked and not the record, because the record alone does not tell whether its
    // id came from the file. A missing id and a null one are treated alike, while an id that is
    // present but malformed is left to fromJson.
    if (!document.object().contains(QStringLiteral("id")) || document.object().value(QStringLiteral("id")).isNull())
        record->id = FromName;
    return ConversationSummary::of(*record);
}

// The bytes as the store reads a file, with spare room past the end, and without it.
QList<QByteArray> bothBuffers(const QByteArray& bytes)
{
    QByteArray padded;
    // Reserving before appending leaves at least readPadding bytes of capacity past the content.
    // The second buffer is a deep copy made from pointer and length, without that reserve, and
    // both must give the same result.
    padded.reserve(bytes.size() + ConversationSummary::readPadding);
    padded.append(bytes);
    return {padded, QByteArray(bytes.constData(), bytes.size())};
}
}

TEST(ConversationSummary, ReadsWhatTheWholeRecordWouldHold)
{
    // Two readings of the same bytes are compared, so a time taken from Clock must not move
    // between them, for instance in a file that has no date.
    ManualClock clock;
    Clock::install(&clock);
    const QJsonObject full = conversation().toJson();
    const auto with = [&full](const char* key, const QJsonValue& value) {
        QJsonObject object = full;
        object.insert(QLatin1String(key), value);
        return compact(object);
    };
    const auto without = [&full](const char* key) {
        QJsonObject object = full;
        object.remove(QLatin1String(key));
        return compact(object);
    };
    // Qt's JSON values are copies once taken out, so the change is put back level by level: the
    // text into the message, the message into the transcript, the transcript into the object.
    // Index 1 is the question, which here grows to 400 * 1024 characters.
    QJsonObject hugeObject = full;
    QJsonArray hugeTranscript = full.value(QStringLiteral("transcript")).toArray();
    QJsonObject hugeMessage = hugeTranscript.at(1).toObject();
    hugeMessage.insert(QStringLiteral("text"), QString(400 * 1024, QLatin1Char('x')));
    hugeTranscript.replace(1, hugeMessage);
    hugeObject.insert(QStringLiteral("transcript"), hugeTranscript);
    const QByteArray fullText = compact(full);
    // The whole file with a key of its first matching message in the transcript given twice.
    const auto twice = [&fullText](const char* once, const char* doubled) {
        QByteArray bytes = fullText;
        const qsizetype at = bytes.indexOf(once, bytes.indexOf("\"transcript\""));
        return at < 0 ? QByteArray() : bytes.replace(at, qsizetype(qstrlen(once)), doubled);
    };

    // No case states its expected summary, since that is computed from the same bytes by the whole
    // reading, so a new case needs a name and its bytes. Some numbers sit on the edges of a
    // double: 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, and 1e400 is
    // beyond the largest one.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a whole conversation", fullText},
        {"indented", QJsonDocument(full).toJson(QJsonDocument::Indented)},
        {"only a title", R"({"title":"Hi"})"},
        {"no id takes the file's", without("id")},
        {"null id takes the file's", with("id", QJsonValue::Null)},
        {"lower-case id", with("id", QStringLiteral("0d5e1c3a-7b2f-4c61-9e8d-2a4b6c8e0f13"))},
        {"null flags and lists", R"({"title":"t","isPinned":null,"isArchived":null,"transcript":null,"history":null})"},
        {"an escaped title", R"({"title":"caf\u00e9 \ud83d\ude00 \"q\" \n"})"},
        {"an integer date", R"({"title":"t","date":700000000})"},
        {"a huge file", compact(hugeObject)},
        {"no user message", with("transcript", QJsonArray{conversation().transcript.at(2).toJson()})},
        // Unreadable.
        {"no title", without("title")},
        {"a number for a title", with("title", 5)},
        {"a string for a flag", with("isPinned", QStringLiteral("yes"))},
        {"a bad id", with("id", QStringLiteral("not-a-uuid"))},
        {"a bad date", with("date", QStringLiteral("yesterday"))},
        {"a number for the transcript", with("transcript", 5)},
        {"an object for the history", with("history", QJsonObject())},
        {"not an object", "[1,2]"},
        {"empty", ""},
        {"cut short", fullText.left(fullText.size() / 2)},
        // Left to Qt's reading, whatever it makes of them.
        {"a title given twice", R"({"title":"first","title":"second"})"},
        {"the question's role given twice", twice("\"role\":\"user\"", "\"role\":\"user\",\"role\":\"assistant\"")},
        {"a role given twice, the user's last", twice("\"role\":\"system\"", "\"role\":\"system\",\"role\":\"user\"")},
        {"the question's text given twice", twice("\"role\":\"user\"", "\"role\":\"user\",\"text\":\"another\"")},
        {"a lone surrogate", R"({"title":"a\ud800b"})"},
        {"an integer beyond doubles", R"({"title":"t","date":9007199254740993})"},
        {"a date out of range", R"({"title":"t","date":1e400})"},
        {"bytes after the object", R"({"title":"t"} x)"},
        {"invalid UTF-8", QByteArray("{\"title\":\"a\xff\xfe\"}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This has no value for unreadable bytes, so the comparison also demands that both
        // readings refuse the same files.
        const std::optional<ConversationSummary> expected = wholeThenSummary(c.bytes);
        for (const QByteArray& bytes : bothBuffers(c.bytes))
            EXPECT_EQ(ConversationSummary::fromFileBytes(bytes, FromName), expected);
    }
    const auto summary = ConversationSummary::fromFileBytes(fullText, FromName);
    ASSERT_TRUE(summary.has_value());
    // A literal check besides the comparisons, which would also pass if both readings agreed on a
    // wrong text.
    EXPECT_EQ(summary->firstUserText.toString(), QStringLiteral("When do I sow \"beans\"?\nAnd peas?"));
    Clock::install(nullptr);
}

// The messages are read only when the conversation is opened: a file whose own fields read is
// listed even when a message inside it would make the whole record unreadable.
TEST(ConversationSummary, DoesNotReadTheMessages)
{
    const QByteArray bytes =
        R"({"title":"t","date":1,"transcript":[{"role":"user","text":"q"},{"role":"robot"}],"history":[5]})";
    // Makes sure that the example really is unreadable as a whole, through the role "robot" or the
    // 5 in the history. Otherwise the success below would prove nothing.
    ASSERT_FALSE(wholeThenSummary(bytes).has_value());
    const auto summary = ConversationSummary::fromFileBytes(bytes, FromName);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->title, QStringLiteral("t"));
    EXPECT_EQ(summary->firstUserText.toString(), QStringLiteral("q"));
}

// The first question is kept compactly; whatever it holds comes back exactly, so the history's
// search sees the very text the file gave, a text that is not valid UTF-16 included.
TEST(ConversationSummary, KeepsTheFirstQuestionExactly)
{
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    // The texts need one to four bytes per character in UTF-8, from plain words to emoji. The two
    // unpaired surrogates have no valid UTF-8 form at all, so they cannot be kept by a plain
    // conversion.
    const QString cases[] = {
        QString(),
        QStringLiteral("plain words"),
        QStringLiteral("Grüße, naïve café"),
        QStringLiteral("Ελληνικά και русский"),
        QStringLiteral("日本語のテキスト"),
        QStringLiteral("seedlings 🌱 and 👩‍🌾"),
        loneSurrogate,
        QString(QChar(0xDC00)),
        QString(3000, QLatin1Char('x')),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        const CompactText kept(text);
        EXPECT_EQ(kept.toString(), text);
        EXPECT_EQ(kept.isEmpty(), text.isEmpty());
        // Equality has to hold between two separately built values, not just for one value
        // compared with itself.
        EXPECT_EQ(kept, CompactText(QString(text)));
    }
    // Converting to UTF-8 and back would turn the unpaired surrogate into U+FFFD and make these
    // two texts the same. They have to stay different.
    EXPECT_NE(CompactText(loneSurrogate), CompactText(QStringLiteral("a\uFFFDb")));
}
