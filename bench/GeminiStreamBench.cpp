// The Gemini client's stream(...) over 10 MB of recorded events, beside the bare read and the
// same-framing floor of the same bytes (see StreamBench.h).
#include "StreamBench.h"

#include "WireFixtures.h"

#include "chat/providers/GeminiProvider.h"
#include "chat/providers/GeminiStreamParser.h"

namespace {
// A recorded reply's text events, repeated until the stream is 10 MB, then its closing event once,
// as a long reply sends it: the last event carries the finish reason (and the thought signature,
// larger than the text events together), so the body ends as a whole reply.
QByteArray recordedStyleStream()
{
    QByteArray texts;
    QByteArray closing;
    if (WireFixtures::available()) {
        const QByteArray recorded = WireFixtures::geminiSse(QStringLiteral("ai-sdk-recorded/google/google-text.chunks.txt"));
        const qsizetype lastEvent = recorded.lastIndexOf("data: ");
        texts = recorded.left(lastEvent);
        closing = recorded.mid(lastEvent);
    } else {
        for (int i = 0; i < 200; ++i)
            texts += R"(data: {"candidates":[{"content":{"parts":[{"text":" word"}],"role":"model"},"index":0}]})"
                     "\n\n";
        closing = R"(data: {"candidates":[{"content":{"parts":[{"text":"."}],"role":"model"},"finishReason":"STOP"}]})"
                  "\n\n";
    }
    return StreamBench::repeatedTo10MB(texts, closing);
}
}

int main(int argc, char** argv)
{
    const StreamBench::Setup setup {
        "Gemini",
        recordedStyleStream(),
        QStringLiteral("/v1beta/models/m:streamGenerateContent?alt=sse"),
        QStringLiteral("gemini"),
        [](const QUrl& base) {
            return std::make_unique<GeminiProvider>(QStringLiteral("gemini"), QStringLiteral("Gemini (Google)"),
                                                    QStringList{QStringLiteral("m")}, QStringLiteral("m"), base);
        },
        &StreamBench::parseLines<GeminiStreamParser>,
    };
    return StreamBench::run(argc, argv, setup);
}
