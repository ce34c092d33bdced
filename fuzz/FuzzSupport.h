#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// Shared by every fuzz target: the input as Qt types, a split of it into pieces, and a failed
// property reported as a crash so that libFuzzer keeps the input.
namespace FuzzSupport {
// The input without a copy; valid only during LLVMFuzzerTestOneInput.
inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A seed taken from the bytes themselves, so an input always replays the same way and every
// mutation of it also tries another split.
quint32 seedOf(QByteArrayView bytes);

// The bytes cut into consecutive pieces: mostly tiny ones (so that "\r" and "\n", or the bytes of
// one character, land in different pieces), sometimes long ones.
QList<QByteArrayView> split(QByteArrayView bytes, quint32 seed);

// Prints what failed and aborts: libFuzzer saves the input and the sanitizer prints the stack.
[[noreturn]] void fail(const char* property, const QString& detail = {});
inline void check(bool holds, const char* property, const QString& detail = {})
{
    if (!holds)
        fail(property, detail);
}

// A record that was read must write and read back as the same record: what the user opens again
// is what was loaded. `Record` has toJson() and fromJson(QJsonValue, QString*). `expected` is the
// record as its file form keeps it, where that form is coarser than what it accepts.
template <typename Record>
void checkRoundTrip(const Record& record, const Record& expected)
{
    const QByteArray written = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    QString error;
    const std::optional<Record> reread = Record::fromJson(QJsonDocument::fromJson(written).object(), &error);
    check(reread.has_value(), "a written record reads back", error);
    check(*reread == expected, "a written record reads back unchanged", QString::fromUtf8(written));
}

template <typename Record>
void checkRoundTrip(const Record& record)
{
    checkRoundTrip(record, record);
}

// User-perceived characters, as the title rules count them.
qsizetype graphemes(const QString& text);
}
