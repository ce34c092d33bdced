/*
 * Checks how chat messages are read from JSON and written back. Reading gives no value when a
 * required key is missing or a field has the wrong type, and a null optional field counts as
 * absent. Writing leaves out absent fields but keeps empty lists, and argument text passes through
 * both ways unchanged.
 */
#include "chat/LLMMessage.h"
#include "ChatTestPrinting.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
std::optional<LLMMessage> read(const char* json, QString* error = nullptr)
{
    // Text that is not valid JSON parses to an empty object, so a typo in a test's JSON looks like
    // a message without a role.
    return LLMMessage::fromJson(QJsonDocument::fromJson(json).object(), error);
}
}

TEST(LLMMessageJson, AssistantTurnWithNullContentKeepsItsToolCalls)
{
    const auto message = read(R"({"role": "assistant", "content": null,
        "toolCalls": [{"id": "c1", "name": "calculate", "argumentsJSON": "{\"expression\":\"1+1\"}"}]})");
    // Fatal, because the lines below dereference the value; the same goes for the list and its
    // size.
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->content);
    ASSERT_TRUE(message->toolCalls);
    ASSERT_EQ(message->toolCalls->size(), 1);
    // The raw string keeps the backslashes for the JSON parser, which removes them once. The
    // arguments stay text and are not parsed further.
    EXPECT_EQ(message->toolCalls->at(0).argumentsJSON, R"({"expression":"1+1"})");
    EXPECT_FALSE(message->toolCalls->at(0).thoughtSignature);
}

TEST(LLMMessageJson, ArgumentTextIsKeptAsReceivedEvenWhenItIsNotJson)
{
    LLMMessage message;
    message.role = QStringLiteral("assistant");
    // The arguments break off in the middle of a string. Parsing them on the way would lose or
    // change them.
    message.toolCalls = QList<LLMToolCall> {{QStringLiteral("c1"), QStringLiteral("fetch_url"),
                                             QStringLiteral("{\"url\": \"https://exa"), std::nullopt}};
    // Goes through real bytes, so the quotes inside the arguments are escaped and restored as
    // well.
    const QByteArray written = QJsonDocument(message.toJson()).toJson();
    const auto back = LLMMessage::fromJson(QJsonDocument::fromJson(written).object());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, message);
}

TEST(LLMMessageJson, WritesOnlyThePresentFields)
{
    LLMMessage message;
    message.role = QStringLiteral("user");
    EXPECT_EQ(message.toJson().keys(), QStringList {QStringLiteral("role")});
    message.images = QList<LLMImage> {};
    EXPECT_TRUE(message.toJson().value(QStringLiteral("images")).isArray()); // an empty list is not "absent"
}

TEST(LLMMessageJson, RequiredKeysAndTypes)
{
    struct Case {
        const char* json;
        bool readable;
    };
    // Null is accepted for images, name and thoughtSignature but not for role. argumentsJSON must
    // be present and be text, so an object in its place is refused. An image needs its base64 key,
    // though the value may be empty. One bad tool call or image makes the whole message
    // unreadable.
    const std::vector<Case> cases {
        {R"({"role": "user"})", true},
        {R"({"content": "hi"})", false},
        {R"({"role": null})", false},
        {R"({"role": 1})", false},
        {R"({"role": "tool", "toolCallID": 5})", false},
        {R"({"role": "user", "toolCalls": {}})", false},
        {R"({"role": "user", "toolCalls": [{"id": "a", "name": "b"}]})", false},
        {R"({"role": "user", "toolCalls": [{"id": "a", "name": "b", "argumentsJSON": {}}]})", false},
        {R"({"role": "user", "toolCalls": [{"id": "a", "name": "b", "argumentsJSON": "", "thoughtSignature": 2}]})", false},
        {R"({"role": "user", "images": [{"mimeType": "image/png"}]})", false},
        {R"({"role": "user", "images": [{"mimeType": "image/png", "base64": ""}]})", true},
        {R"({"role": "user", "images": null, "name": null, "thoughtSignature": null})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QString error;
        EXPECT_EQ(read(c.json, &error).has_value(), c.readable) << error.toStdString();
    }
}
