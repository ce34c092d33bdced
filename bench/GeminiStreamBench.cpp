// The Gemini client's stream(...) over 10 MB of recorded events, beside the bare read and the
// same-framing floor of the same bytes (see StreamBench.h).
#include "StreamBench.h"

#include "WireFixtures.h"

#include "chat/providers/GeminiProvider.h"
#include "chat/providers/GeminiStreamParser.h"

namespace {
// A recorded reply's events, repeated until the stream is 10 MB; Gemini's last event carries the
// finish reason, so the body ends as a whole reply.
QByteArray recordedStyleStream()
{
    QByteArray events;
    if (WireFixtures::available()) {
        events = WireFixtures::geminiSse(QStringLiteral("ai-sdk-recorded/google/google-text.chunks.txt"));
    } else {
        for (int i = 0; i < 200; ++i)
            events += R"(data: {"candidates":[{"content":{"parts":[{"text":" word"}],"role":"model"},"index":0}]})"
                      "\n\n";
        events += R"(data: {"candidates":[{"content":{"parts":[{"text":"."}],"role":"model"},"finishReason":"STOP"}]})"
                  "\n\n";
    }
    return StreamBench::repeatedTo10MB(events, QByteArray());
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
