// The OpenAI-compatible client's stream(...) over 10 MB of recorded-style chunks, beside the bare
// read and the same-framing floor of the same bytes (see StreamBench.h).
#include "StreamBench.h"

#include "WireFixtures.h"

#include "chat/providers/OpenAIStreamParser.h"
#include "chat/providers/OpenAICompatibleProvider.h"

namespace {
// Real recorded chunks, repeated until the stream is 10 MB, then the end marker.
QByteArray recordedStyleStream()
{
    QByteArray events;
    if (WireFixtures::available()) {
        events = WireFixtures::openAISse(QStringLiteral("ai-sdk-recorded/openai-chat/openai-text.chunks.txt"));
        events.chop(QByteArrayLiteral("data: [DONE]\n\n").size());
    } else {
        for (int i = 0; i < 200; ++i)
            events += R"(data: {"id":"c","object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":" word"},"finish_reason":null}],"usage":null})"
                      "\n\n";
    }
    return StreamBench::repeatedTo10MB(events, "data: [DONE]\n\n");
}
}

int main(int argc, char** argv)
{
    const StreamBench::Setup setup {
        "OpenAI-compatible",
        recordedStyleStream(),
        QStringLiteral("/v1/chat/completions"),
        QStringLiteral("openai"),
        [](const QUrl& base) {
            QUrl url = base;
            url.setPath(QStringLiteral("/v1"));
            return std::make_unique<OpenAICompatibleProvider>(QStringLiteral("openai"), QStringLiteral("OpenAI"),
                                                              QStringList{QStringLiteral("m")}, QStringLiteral("m"), url,
                                                              true);
        },
        &StreamBench::parseLines<OpenAIStreamParser>,
    };
    return StreamBench::run(argc, argv, setup);
}
