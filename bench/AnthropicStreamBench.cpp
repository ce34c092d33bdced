// The Anthropic Messages client's stream(...) over 10 MB of recorded events, beside the bare read
// and the same-framing floor of the same bytes (see StreamBench.h).
#include "StreamBench.h"

#include "WireFixtures.h"

#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/AnthropicStreamParser.h"

namespace {
// A recorded reply's text deltas, repeated until the stream is 10 MB, between its opening events
// and its closing ones.
QByteArray recordedStyleStream()
{
    QByteArray head = "event: message_start\ndata: {\"type\":\"message_start\",\"message\":{\"usage\":{\"input_tokens\":12}}}\n\n";
    QByteArray deltas;
    QByteArray tail = "event: message_delta\ndata: {\"type\":\"message_delta\",\"delta\":{\"stop_reason\":\"end_turn\"},"
                      "\"usage\":{\"output_tokens\":900}}\n\nevent: message_stop\ndata: {\"type\":\"message_stop\"}\n\n";
    if (WireFixtures::available()) {
        const QByteArray recorded = WireFixtures::anthropicSse(QStringLiteral("ai-sdk-recorded/anthropic/anthropic-text.chunks.txt"));
        const qsizetype firstDelta = recorded.indexOf("event: content_block_delta");
        const qsizetype afterDeltas = recorded.indexOf("event: content_block_stop");
        head = recorded.left(firstDelta);
        deltas = recorded.mid(firstDelta, afterDeltas - firstDelta);
        tail = recorded.mid(afterDeltas);
    } else {
        for (int i = 0; i < 200; ++i)
            deltas += "event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"index\":0,"
                      "\"delta\":{\"type\":\"text_delta\",\"text\":\" word\"}}\n\n";
    }
    return head + StreamBench::repeatedTo10MB(deltas, tail);
}
}

int main(int argc, char** argv)
{
    const StreamBench::Setup setup {
        "Anthropic",
        recordedStyleStream(),
        QStringLiteral("/v1/messages"),
        QStringLiteral("anthropic"),
        [](const QUrl& base) {
            QUrl url = base;
            url.setPath(QStringLiteral("/v1/messages"));
            return std::make_unique<AnthropicProvider>(url);
        },
        &StreamBench::parseLines<AnthropicStreamParser>,
    };
    return StreamBench::run(argc, argv, setup);
}
