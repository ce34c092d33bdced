// A local OpenAI-compatible provider for the desktop journeys, and the seeding step that stores
// a key and settings exactly as the app itself would.
//
//   e2e_provider_server serve             prints "PORT <n>" and serves until killed
//   e2e_provider_server seed <base url>   stores the custom endpoint's key and settings
//   e2e_provider_server set-bool <key> true|false   stores one Bool setting
//
// Replies are picked from the newest message, so a journey steers the server by what it types:
// a message containing "tool" asks for the current-time tool, "fail" answers 500, anything else
// streams a greeting a word at a time, slowly enough that a person sees it grow. Streamed text
// ends with the reply's token usage.
#include "FakeProviderServer.h"

#include "chat/Keychain.h"
#include "platform/PreferenceStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

const QByteArray modelID = "e2e-model";

QByteArray chunkEvent(const QJsonObject& delta, const QJsonValue& finishReason = QJsonValue::Null)
{
    const QJsonObject choice{{"index", 0}, {"delta", delta}, {"finish_reason", finishReason}};
    const QJsonObject event{{"id", "e2e"}, {"object", "chat.completion.chunk"}, {"model", QString::fromLatin1(modelID)},
                            {"choices", QJsonArray{choice}}};
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
}

// The last event of a streamed reply, as servers send it when a request asks for usage:
// no choices, only the token counts (grouped digits on the usage page).
QByteArray usageEvent()
{
    const QJsonObject event{{"id", "e2e"}, {"object", "chat.completion.chunk"}, {"model", QString::fromLatin1(modelID)},
                            {"choices", QJsonArray{}},
                            {"usage", QJsonObject{{"prompt_tokens", 1250}, {"completion_tokens", 48}}}};
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + "\n\n";
}

FakeProviderServer::Reply pacedText(const QString& text, int delayMs)
{
    FakeProviderServer::Reply reply;
    reply.header("Content-Type", "text/event-stream");
    reply.chunks.append({chunkEvent(QJsonObject{{"role", "assistant"}, {"content", ""}}), 0});
    const QStringList words = text.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        const QString piece = i == 0 ? words[i] : QStringLiteral(" ") + words[i];
        reply.chunks.append({chunkEvent(QJsonObject{{"content", piece}}), delayMs});
    }
    reply.chunks.append({chunkEvent(QJsonObject{}, QStringLiteral("stop")), delayMs});
    reply.chunks.append({usageEvent(), 0});
    reply.chunks.append({"data: [DONE]\n\n", 0});
    return reply;
}

FakeProviderServer::Reply toolCall()
{
    const QJsonObject call{{"index", 0}, {"id", "call_e2e_1"}, {"type", "function"},
                           {"function", QJsonObject{{"name", "get_current_time"}, {"arguments", "{}"}}}};
    FakeProviderServer::Reply reply;
    reply.header("Content-Type", "text/event-stream");
    reply.chunks.append({chunkEvent(QJsonObject{{"role", "assistant"}, {"tool_calls", QJsonArray{call}}}), 100});
    reply.chunks.append({chunkEvent(QJsonObject{}, QStringLiteral("tool_calls")), 50});
    reply.chunks.append({"data: [DONE]\n\n", 0});
    return reply;
}

FakeProviderServer::Reply collected(const QString& text)
{
    const QJsonObject message{{"role", "assistant"}, {"content", text}};
    const QJsonObject body{{"id", "e2e"}, {"object", "chat.completion"}, {"model", QString::fromLatin1(modelID)},
                           {"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}}},
                           {"usage", QJsonObject{{"prompt_tokens", 12}, {"completion_tokens", 4}}}};
    return FakeProviderServer::Reply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A finished reply with every kind of block, a secret in its code and a link.
const char* const markdownReply =
    "## Reading the settings\n\n"
    "Here is **one way** to do it, see [the guide](https://example.com/guide).\n\n"
    "5. Open the file\n7. Read the key\n\n"
    "```python\nimport os\nkey = \"sk-e2eplaceholder0123456789abcdefghij\"\nprint(len(key))\n```\n\n"
    "> Keep keys out of code.\n\n"
    "| Step | Result |\n|---|---|\n| open | ok |\n| read | ok |\n\n"
    "That is the whole script.";

FakeProviderServer::Reply answer(const FakeProviderServer::Request& request)
{
    if (request.method == "GET" && request.path.endsWith("/models")) {
        const QJsonObject list{{"object", "list"},
                               {"data", QJsonArray{QJsonObject{{"id", QString::fromLatin1(modelID)}, {"object", "model"}}}}};
        return FakeProviderServer::Reply::json(200, QJsonDocument(list).toJson(QJsonDocument::Compact));
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
    const QJsonObject last = messages.isEmpty() ? QJsonObject{} : messages.last().toObject();
    const QString role = last.value(QStringLiteral("role")).toString();
    const QString content = last.value(QStringLiteral("content")).toVariant().toString();
    if (!body.value(QStringLiteral("stream")).toBool())
        return collected(QStringLiteral("Journey chat"));
    // A text file goes out inside the message, under a line that names it.
    if (content.contains(QLatin1String("--- Attached file: trip-notes.txt ---"))
        && content.contains(QLatin1String("Pack the blue tent.")))
        return pacedText(QStringLiteral("Your trip notes arrived: the blue tent is on the list."), 60);
    // A photo goes out as a data URL in the last message's parts.
    if (role == QLatin1String("user") && last.value(QStringLiteral("content")).isArray()
        && request.body.contains("data:image/jpeg;base64,"))
        return pacedText(QStringLiteral("Your photo arrived: a magenta rectangle."), 60);
    if (role == QLatin1String("tool"))
        return pacedText(QStringLiteral("The clock tool answered, so the time question is settled."), 60);
    if (content.contains(QLatin1String("fail"), Qt::CaseInsensitive))
        return FakeProviderServer::Reply::json(500, R"({"error":{"message":"scripted failure","type":"server_error"}})");
    if (content.contains(QLatin1String("tool"), Qt::CaseInsensitive))
        return toolCall();
    if (content.contains(QLatin1String("code"), Qt::CaseInsensitive))
        return pacedText(QString::fromLatin1(markdownReply), 20);
    if (content.contains(QLatin1String("slow story"), Qt::CaseInsensitive)) {
        // Streams for half a minute: long enough to be stopped by hand midway.
        QString story = QStringLiteral("Once upon a time");
        for (int line = 1; line <= 30; ++line)
            story += QStringLiteral(" line %1 of the story goes on for a while,").arg(line);
        return pacedText(story + QStringLiteral(" and that was the end."), 120);
    }
    if (content.contains(QLatin1String("one long paragraph"), Qt::CaseInsensitive)) {
        // Over twice the length the finished reply draws as one text item, with styled words
        // across the places where it is cut.
        QString paragraph = QStringLiteral("The paragraph starts here.");
        for (int sentence = 1; sentence <= 150; ++sentence)
            paragraph += QStringLiteral(" Sentence %1 of the paragraph carries **a few strong words** along.").arg(sentence);
        // A few seconds of streaming: a run over before the journey first reads the send button
        // would never be seen to start.
        return pacedText(paragraph + QStringLiteral(" And so the paragraph ends here."), 3);
    }
    if (content.contains(QLatin1String("long guide"), Qt::CaseInsensitive)) {
        // Far taller than the window, so that it finishes with only the blocks on screen built;
        // code blocks and tables among the steps, the dearest blocks to build.
        QString guide;
        for (int step = 1; step <= 120; ++step) {
            guide += QStringLiteral("## Step %1\n\nStep %1 explains **one** part of the guide in a sentence or two, "
                                    "long enough to wrap at least once in the reply card.\n\n").arg(step);
            if (step % 6 == 0)
                guide += QStringLiteral("```python\ndef step_%1(settings):\n    value = settings.get(\"step\", %1)\n"
                                        "    return value * 2\n```\n\n").arg(step);
            if (step % 8 == 4)
                guide += QStringLiteral("| Setting | Value | Meaning |\n|---|---|---|\n| `step` | %1 | the step's number |\n"
                                        "| mode | **fast** | how the step runs |\n| docs | [guide](https://example.com/guide) | where to read more |\n"
                                        "| owner | the team | who looks after it |\n\n").arg(step);
        }
        return pacedText(guide + QStringLiteral("That was the last step."), 0);
    }
    return pacedText(QStringLiteral("Hello from the local test model. This reply streams one word at a time so "
                                    "that a person can watch it grow on the screen."),
                     120);
}

int seed(const QString& baseURL)
{
    // The same stores and keys the app uses, so the journey starts as a user who connected before.
    JsonPreferenceStore preferences(JsonPreferenceStore::defaultPath());
    PreferenceStore::install(&preferences);
    preferences.setValue(QStringLiteral("customBaseURL"), baseURL);
    preferences.setValue(QStringLiteral("customModel"), QString::fromLatin1(modelID));
    preferences.setValue(QStringLiteral("activeProviderID"), QStringLiteral("custom"));
    preferences.setValue(QStringLiteral("activeModelID"), QString::fromLatin1(modelID));
    preferences.setValue(QStringLiteral("smartRoutingEnabled"), false);
    const QString key = qEnvironmentVariable("QUORSPAN_E2E_KEY");
    if (key.isEmpty() || !Keychain::set(key, QStringLiteral("llm_key_custom"))) {
        std::fprintf(stderr, "seed: could not store the key in the keyring\n");
        return 1;
    }
    return 0;
}

int setBool(const QString& key, const QString& value)
{
    if (value != QLatin1String("true") && value != QLatin1String("false")) {
        std::fprintf(stderr, "set-bool: the value is true or false\n");
        return 2;
    }
    JsonPreferenceStore preferences(JsonPreferenceStore::defaultPath());
    preferences.setValue(key, value == QLatin1String("true"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("seed"))
        return seed(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("set-bool"))
        return setBool(args[2], args[3]);
    if (args.size() != 2 || args[1] != QLatin1String("serve")) {
        std::fprintf(stderr, "usage: e2e_provider_server serve | seed <base url> | set-bool <key> true|false\n");
        return 2;
    }
    FakeProviderServer server;
    server.setHandler(answer);
    if (!server.start()) {
        std::fprintf(stderr, "e2e_provider_server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    QTextStream(stdout) << "PORT " << server.port() << Qt::endl;
    return app.exec();
}
