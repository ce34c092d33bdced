/*
 * Checks that a byte stream cut at arbitrary points comes back as the same non-empty lines,
 * stripped of their terminators. Input goes in through feed or readFrom, and the lines ready so
 * far are taken out before more is added. Calling finish and draining once more releases a last
 * line that has no terminator. The first two tests share helpers that take owned copies of lines,
 * while the last reads views straight from a device. A line over the limit sets the overflow flag,
 * and nothing from it onward is delivered.
 */
#include "chat/providers/SseLineReader.h"

#include <QBuffer>
#include <QList>
#include <gtest/gtest.h>

namespace {
struct Lines {
    QList<QByteArray> lines;
    bool overflowed = false;
};

void drain(SseLineReader& reader, Lines& out)
{
    while (std::optional<QByteArray> line = reader.takeLine())
        out.lines.append(*line);
    // Keeps an overflow seen in an earlier drain, since this runs after every piece and once more
    // after finish.
    out.overflowed = out.overflowed || reader.overflowed();
}

Lines readPieces(const QList<QByteArray>& pieces, qsizetype maxLine = SseLineReader::defaultMaxLineBytes)
{
    SseLineReader reader(maxLine);
    Lines out;
    for (const QByteArray& piece : pieces) {
        reader.feed(piece);
        drain(reader, out);
    }
    // Without this call and the drain after it, the "data: [DONE]" of an unterminated body would
    // be missing from the result.
    reader.finish();
    drain(reader, out);
    return out;
}

QList<QByteArray> everyByte(const QByteArray& body)
{
    QList<QByteArray> pieces;
    // One byte per piece puts the two halves of a "\r\n" and the bytes of a multi-byte character
    // into separate feeds.
    for (char c : body)
        pieces.append(QByteArray(1, c));
    return pieces;
}

struct Case {
    const char* name;
    QByteArray body;
    // The expected lines leave out blank ones, so "data: a\n\n" contributes a single entry.
    QList<QByteArray> lines;
};
}

TEST(SseLineReader, SplitsOnEveryTerminatorWhereverTheBodyIsCut)
{
    const QList<Case> cases = {
        {"line feeds", "data: a\n\ndata: b\n\n", {"data: a", "data: b"}},
        {"carriage return and line feed", "data: a\r\n\r\ndata: b\r\n\r\n", {"data: a", "data: b"}},
        {"lone carriage returns", "data: a\r\rdata: b\r", {"data: a", "data: b"}},
        {"mixed terminators", "event: x\r\ndata: a\rdata: b\n", {"event: x", "data: a", "data: b"}},
        {"unterminated last line", "data: a\n\ndata: [DONE]", {"data: a", "data: [DONE]"}},
        {"blank lines only", "\n\r\n\r\n\n", {}},
        {"multi-byte text", "data: {\"t\":\"\xC3\xA9\xF0\x9F\x98\x80\"}\n", {"data: {\"t\":\"\xC3\xA9\xF0\x9F\x98\x80\"}"}},
        // Unicode line separators inside a JSON string do not end the line.
        {"unicode separator kept", "data: \"a\xE2\x80\xA8" "b\"\n", {"data: \"a\xE2\x80\xA8" "b\""}},
        // Lines of every length up to past the widest step of the line search (64 bytes), each
        // terminator kind at every offset, with bytes either side of the terminators' values.
        []() {
            Case c {"terminators at every offset", {}, {}};
            const QList<QByteArray> terminators = {"\n", "\r\n", "\r"};
            for (int length = 1; length <= 80; ++length) {
                QByteArray line;
                for (int i = 0; i < length; ++i)
                    line += char(i % 2 ? '\x0c' : '\x0e');
                line[0] = char('a' + length % 26);
                // Length 1 ends in "\r\n", length 2 in "\r" and length 3 in "\n". Each line starts
                // with a letter, so a lone "\r" is never followed by a "\n" that would merge with
                // it into one terminator.
                c.body += line + terminators[length % 3];
                c.lines.append(line);
            }
            return c;
        }(),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readPieces({c.body}).lines, c.lines);
        EXPECT_EQ(readPieces(everyByte(c.body)).lines, c.lines);
        // Both ends are included: cut 0 makes the first piece empty and the last cut makes the
        // second one empty, so an empty feed must change nothing.
        for (qsizetype cut = 0; cut <= c.body.size(); ++cut)
            EXPECT_EQ(readPieces({c.body.left(cut), c.body.mid(cut)}).lines, c.lines) << "cut at " << cut;
    }
}

TEST(SseLineReader, ALineLongerThanTheLimitOverflowsInsteadOfGrowing)
{
    constexpr qsizetype limit = 16;
    const QByteArray exact(limit, 'x');
    const QByteArray over(limit + 1, 'x');

    // The limit counts the line without its terminator: 16 bytes plus "\n" pass, and 17 bytes
    // overflow.
    EXPECT_EQ(readPieces({exact + "\n"}, limit).lines, QList<QByteArray>{exact});
    EXPECT_FALSE(readPieces({exact}, limit).overflowed);

    // Terminated or not, arriving whole or in pieces: the long line is never delivered.
    for (const QList<QByteArray>& pieces : {QList<QByteArray>{over + "\ndata: next\n"}, QList<QByteArray>{over},
                                            everyByte(over + over)}) {
        // The line before the long one must still arrive, while "data: next" after it must not.
        const Lines lines = readPieces(QList<QByteArray>{"data: first\n"} + pieces, limit);
        EXPECT_TRUE(lines.overflowed);
        EXPECT_EQ(lines.lines, QList<QByteArray>{"data: first"});
    }
}

TEST(SseLineReader, ReadsStraightFromADeviceInBoundedPieces)
{
    // What the streamed call does: reads of at most `piece` bytes into the reader's own buffer,
    // each line taken (as a view into that buffer) before the next read.
    QByteArray body;
    QList<QByteArray> expected;
    for (int i = 0; i < 300; ++i) {
        const QByteArray line = "data: {\"n\":" + QByteArray::number(i) + ",\"pad\":\"" + QByteArray(i % 97, 'x') + "\"}";
        // Multiples of 3 end in "\r\n\r\n" and the rest in "\n\n". With padding of 0 to 96 bytes,
        // the piece boundaries fall at shifting places within lines and terminators.
        body += line + (i % 3 ? "\n\n" : "\r\n\r\n");
        expected.append(line);
    }
    body += "data: [DONE]";
    expected.append("data: [DONE]");
    for (const qint64 piece : {qint64(1), qint64(7), qint64(64), qint64(4096), qint64(1 << 20)}) {
        SCOPED_TRACE(piece);
        QBuffer device(&body);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        SseLineReader reader;
        QList<QByteArray> lines;
        for (;;) {
            // Each view is copied at once, because the next readFrom may reuse or move the buffer
            // it points into.
            while (const std::optional<QByteArrayView> line = reader.nextLine())
                lines.append(line->toByteArray());
            // Checked after draining and before reading, so a read is only tried while bytes
            // remain and must return at least one.
            if (device.atEnd())
                break;
            const qint64 read = reader.readFrom(device, piece);
            ASSERT_GT(read, 0);
            ASSERT_LE(read, piece);
        }
        reader.finish();
        while (const std::optional<QByteArrayView> line = reader.nextLine())
            lines.append(line->toByteArray());
        EXPECT_EQ(lines, expected);
    }
}
