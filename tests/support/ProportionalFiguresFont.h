/*
 * Assembles the font file in memory, table by table. Each table is a byte string made by `bytes`
 * and kept in a map under its four-character tag; the last step joins them behind a directory of
 * checksums, offsets and lengths. The list of advances drives the glyph count, the box widths and
 * the horizontal metrics, so these cannot drift apart. The outlines are built first because the
 * `loca` table needs their offsets. The character map and the ranges in `OS/2` are written by hand
 * and must be changed together with that list.
 */
#pragma once

// A tiny TrueType face whose digits have advances of their own ("1" narrow, "0" wide), as many
// desktop faces set their default figures, built in memory for the tests. It maps only the space
// and the ten digits; every glyph is a plain box. Register it with
// QFontDatabase::addApplicationFontFromData; its family is `proportionalFiguresFamily`.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

// Also written into the name table as the family and the full name, so a font lookup by this
// string finds the face.
inline const QString proportionalFiguresFamily = QStringLiteral("Quorspan Test Figures");

namespace proportional_figures {

// Integers go out at the width of their C++ type with nothing in between, so the cast on each
// value written is what sets the size of that field. Dropping or changing one shifts everything
// after it.
inline QByteArray bytes(const std::function<void(QDataStream&)>& write)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    write(out);
    return data;
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. The copy taken by value is
// padded with zeros to a multiple of four, so a table of 5 bytes is summed as 8 while the caller's
// bytes keep their length.
inline quint32 checksum(QByteArray table)
{
    while (table.size() % 4)
        table.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4)
        sum += (quint32(quint8(table[i])) << 24) | (quint32(quint8(table[i + 1])) << 16)
            | (quint32(quint8(table[i + 2])) << 8) | quint32(quint8(table[i + 3]));
    return sum;
}

} // namespace proportional_figures

inline QByteArray proportionalFiguresFont()
{
    using proportional_figures::bytes;
    // Glyph 0 is .notdef, 1 the space, 2 to 11 the digits 0 to 9.
    const QVector<quint16> advances{500, 250, 700, 280, 560, 540, 600, 520, 580, 500, 620, 590};
    const auto glyphCount = quint16(advances.size());
    const qint16 ascender = 800;
    const qint16 descender = -200;

    QByteArray glyf;
    QVector<quint16> loca;
    for (int g = 0; g < glyphCount; ++g) {
        // Short offsets count in units of two bytes, so every outline must have an even length.
        // Each box takes 34 bytes (10 header, 4 end point and hint length, 4 flags, 16 deltas):
        // glyph 0 starts at 0, glyphs 1 and 2 both at 17, glyph 3 at 34. Two equal neighbours mark
        // the space as having no outline.
        loca.append(quint16(glyf.size() / 2));
        if (g == 1)
            continue; // the space draws nothing
        // Leaves 50 units free on both sides of the box. The digit 1 is glyph 3 with advance 280,
        // so its box is 180 wide and runs from 50 to 230.
        const qint16 width = qint16(advances[g] - 100);
        glyf += bytes([&](QDataStream& out) {
            out << qint16(1) << qint16(50) << qint16(0) << qint16(50 + width) << qint16(700); // one contour, box
            out << quint16(3) << quint16(0);                                                   // end point, no hints
            out << quint8(1) << quint8(1) << quint8(1) << quint8(1);                           // on-curve points
            // Each delta counts from the previous point, so the pen visits (50, 0), (50 + width,
            // 0), (50 + width, 700) and (50, 700). The flags above set only the on-curve bit,
            // which is why every delta takes a full 16 bits.
            out << qint16(50) << qint16(width) << qint16(0) << qint16(-width);                 // x deltas
            out << qint16(0) << qint16(0) << qint16(700) << qint16(0);                         // y deltas
        });
    }
    // One entry more than there are glyphs, since a glyph's length is the next offset minus its
    // own; here it is 11 × 34 / 2 = 187.
    loca.append(quint16(glyf.size() / 2));

    std::map<QByteArray, QByteArray> tables;
    tables["head"] = bytes([&](QDataStream& out) {
        out << quint32(0x00010000) << quint32(0x00010000) << quint32(0) << quint32(0x5F0F3CF5);
        // The 1000 is the number of units per em, so an advance of 700 is 0.7 of the font size.
        out << quint16(0x000B) << quint16(1000) << quint64(0) << quint64(0);
        out << qint16(0) << descender << qint16(800) << ascender;
        // The fourth value selects the short `loca` format and must stay 0 as long as the offsets
        // are halved.
        out << quint16(0) << quint16(8) << qint16(2) << qint16(0) << qint16(0);
    });
    tables["hhea"] = bytes([&](QDataStream& out) {
        out << quint32(0x00010000) << ascender << descender << qint16(0);
        out << quint16(*std::max_element(advances.begin(), advances.end())) << qint16(0) << qint16(0) << qint16(750);
        out << qint16(1) << qint16(0) << qint16(0) << qint16(0) << qint16(0) << qint16(0) << qint16(0);
        // Promises a full advance and bearing pair for every glyph, which is what `hmtx` writes.
        out << qint16(0) << glyphCount;
    });
    tables["maxp"] = bytes([&](QDataStream& out) {
        out << quint32(0x00010000) << glyphCount << quint16(4) << quint16(1) << quint16(0) << quint16(0);
        out << quint16(2) << quint16(0) << quint16(0) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
        out << quint16(0) << quint16(0);
    });
    tables["hmtx"] = bytes([&](QDataStream& out) {
        for (quint16 advance : advances)
            out << advance << qint16(50);
    });
    tables["loca"] = bytes([&](QDataStream& out) {
        for (quint16 offset : loca)
            out << offset;
    });
    tables["glyf"] = glyf;
    // Format 4: the space, the digits, and the closing segment.
    tables["cmap"] = bytes([&](QDataStream& out) {
        const QVector<std::pair<quint16, quint16>> segments{{32, 32}, {48, 57}, {0xFFFF, 0xFFFF}};
        // A glyph index is the character code plus its segment's delta, modulo 65536: 32 − 31 = 1
        // for the space, 48 − 46 = 2 for "0", 57 − 46 = 11 for "9", and 0xFFFF + 1 = 0 for the
        // closing segment.
        const QVector<qint16> deltas{qint16(1 - 32), qint16(2 - 48), qint16(1)};
        const auto segX2 = quint16(segments.size() * 2);
        out << quint16(0) << quint16(1) << quint16(3) << quint16(1) << quint32(12);
        // The length is 16 fixed bytes plus four 2-byte arrays with one entry per segment: 16 + 3
        // × 8 = 40.
        out << quint16(4) << quint16(16 + segments.size() * 8) << quint16(0);
        // The 4 and the 1 are search hints worked out for three segments, and need recomputing if
        // the number of segments grows to four.
        out << segX2 << quint16(4) << quint16(1) << quint16(segX2 - 4);
        for (const auto& segment : segments)
            out << segment.second;
        out << quint16(0);
        for (const auto& segment : segments)
            out << segment.first;
        for (qint16 delta : deltas)
            out << delta;
        // A zero range offset means the glyph comes from the delta alone, without a glyph array.
        for (int i = 0; i < segments.size(); ++i)
            out << quint16(0);
    });
    tables["OS/2"] = bytes([&](QDataStream& out) {
        out << quint16(4) << qint16(560) << quint16(400) << quint16(5) << quint16(0);
        for (int i = 0; i < 10; ++i)
            out << qint16(100); // sub- and superscript, strikeout
        out << qint16(0);
        for (int i = 0; i < 10; ++i)
            out << quint8(0); // panose
        out << quint32(1) << quint32(0) << quint32(0) << quint32(0);
        out << quint8('Q') << quint8('T') << quint8('S') << quint8('T');
        out << quint16(0x0040) << quint16(32) << quint16(57);
        out << ascender << descender << qint16(0) << quint16(ascender) << quint16(-descender);
        out << quint32(1) << quint32(0) << qint16(500) << qint16(700) << quint16(0) << quint16(32) << quint16(1);
    });
    tables["post"] = bytes([&](QDataStream& out) {
        out << quint32(0x00030000) << quint32(0) << qint16(-100) << qint16(50) << quint32(0);
        out << quint32(0) << quint32(0) << quint32(0) << quint32(0);
    });
    tables["name"] = bytes([&](QDataStream& out) {
        const QVector<std::pair<quint16, QString>> names{{1, proportionalFiguresFamily},
                                                         {2, QStringLiteral("Regular")},
                                                         {4, proportionalFiguresFamily},
                                                         {6, QStringLiteral("QuorspanTestFigures")}};
        QByteArray strings;
        // The strings start after the 6-byte header and one 12-byte record per name, here at 54;
        // the offsets in the records count from there.
        out << quint16(0) << quint16(names.size()) << quint16(6 + names.size() * 12);
        for (const auto& [id, text] : names) {
            const QByteArray utf16 = bytes([&](QDataStream& s) {
                for (QChar c : text)
                    s << quint16(c.unicode());
            });
            out << quint16(3) << quint16(1) << quint16(0x0409) << id << quint16(utf16.size())
                << quint16(strings.size());
            strings += utf16;
        }
        out.writeRawData(strings.constData(), int(strings.size()));
    });

    const auto tableCount = quint16(tables.size());
    quint16 power = 1;
    quint16 selector = 0;
    // Finds the largest power of two not above the table count and its exponent. Ten tables give 8
    // and 3, so the header's search fields become 128, 3 and 160 − 128 = 32.
    while (power * 2 <= tableCount) {
        power *= 2;
        ++selector;
    }
    QByteArray body;
    QByteArray directory = bytes([&](QDataStream& out) {
        out << quint32(0x00010000) << tableCount << quint16(power * 16) << selector
            << quint16(tableCount * 16 - power * 16);
        quint32 offset = 12 + tableCount * 16;
        // The directory must list its tags in ascending byte order, which the map's own order
        // provides: "OS/2" comes before "cmap".
        for (const auto& [tag, table] : tables) {
            out.writeRawData(tag.constData(), 4);
            // The offset is read before the table is appended. The recorded length leaves out the
            // padding added below, which keeps the next table on a four-byte boundary.
            out << proportional_figures::checksum(table) << quint32(offset + body.size()) << quint32(table.size());
            body += table;
            while (body.size() % 4)
                body.append('\0');
        }
    });
    return directory + body;
}
