// The line reader against a plain model of the same rules: whatever pieces the body arrives in,
// the lines taken and the overflow must be those of the model reading the body whole.
#include "FuzzSupport.h"
#include "chat/providers/SseLineReader.h"

namespace {
struct Lines {
    QList<QByteArray> lines;
    bool overflowed = false;
};

// "\r\n", "\r" and "\n" end a line; empty lines are dropped; a line longer than the limit stops
// the reading, terminated or not.
Lines model(QByteArrayView body, qsizetype limit)
{
    Lines out;
    qsizetype start = 0;
    auto endLine = [&](qsizetype end) {
        const qsizetype length = end - start;
        if (length > limit) {
            out.overflowed = true;
            return false;
        }
        if (length > 0)
            out.lines.append(body.sliced(start, length).toByteArray());
        return true;
    };
    for (qsizetype at = 0; at < body.size(); ++at) {
        const char c = body[at];
        if (c != '\r' && c != '\n')
            continue;
        if (!endLine(at))
            return out;
        if (c == '\r' && at + 1 < body.size() && body[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    endLine(body.size());
    return out;
}

void drain(SseLineReader& reader, Lines& out)
{
    while (std::optional<QByteArray> line = reader.takeLine())
        out.lines.append(*line);
    out.overflowed = reader.overflowed();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = FuzzSupport::bytes(data, size);
    const quint32 seed = FuzzSupport::seedOf(body);
    // A small limit half the time, so that overflow is reached from short inputs too.
    const qsizetype limit = seed % 2 ? SseLineReader::defaultMaxLineBytes : qsizetype(seed >> 1) % 64;

    SseLineReader reader(limit);
    Lines read;
    for (QByteArrayView piece : FuzzSupport::split(body, seed)) {
        reader.feed(piece);
        drain(reader, read);
    }
    reader.finish();
    drain(reader, read);

    const Lines expected = model(body, limit);
    FuzzSupport::check(read.overflowed == expected.overflowed, "overflow as for the whole body");
    FuzzSupport::check(read.lines == expected.lines, "lines as for the whole body",
                       QStringLiteral("%1 lines read, %2 expected").arg(read.lines.size()).arg(expected.lines.size()));
    return 0;
}
