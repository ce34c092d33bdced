/*
 * Reads recorded provider replies from the fixture folder and rebuilds the server-sent event text
 * a server would send. `root` picks the folder, `raw` loads a file, and `jsonLines` cuts it into
 * one payload per line for the three line-based formats. Replay files take two steps instead:
 * `geminiReplay` parses them into interactions, and `geminiReplaySse` frames the events of one of
 * them. Nothing is cached, so every call reads the disk again.
 */
#include "WireFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace WireFixtures {
QString root()
{
    // An empty variable counts as unset and falls back to the folder next to the source tree,
    // whose path is fixed when the program is built.
    const QByteArray env = qgetenv("QUORSPAN_WIRE_FIXTURES");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(QUORSPAN_SOURCE_DIR "/../shared/fixtures/wire");
}

bool available() { return QDir(root()).exists(); }

QByteArray raw(const QString& relativePath)
{
    QFile file(QDir(root()).filePath(relativePath));
    // `qFatal` ends the whole test program, so a missing file can't pass for an empty recording.
    // Tests that should cope without the fixtures have to ask `available` first.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("wire fixture missing: %s", qPrintable(relativePath));
    return file.readAll();
}

QStringList files(const QString& relativeFolder, const QStringList& nameFilters)
{
    QDir dir(QDir(root()).filePath(relativeFolder));
    QStringList out;
    // Sorting by name keeps the order the same on every machine. The folder is put back in front
    // so that each result can go straight to `raw`; a missing folder gives an empty list.
    for (const QString& name : dir.entryList(nameFilters, QDir::Files, QDir::Name))
        out.append(relativeFolder + QLatin1Char('/') + name);
    return out;
}

namespace {
QList<QByteArray> jsonLines(const QString& relativePath)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : raw(relativePath).split('\n')) {
        // Trimming also drops the carriage return of a CRLF file, and the empty piece after the
        // last newline is skipped.
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}
}

QByteArray openAISse(const QString& relativePath)
{
    QByteArray out;
    for (const QByteArray& line : jsonLines(relativePath))
        out += "data: " + line + "\n\n";
    // The end marker is added even when the recording has no lines.
    out += "data: [DONE]\n\n";
    return out;
}

QByteArray anthropicSse(const QString& relativePath, const QByteArray& separator)
{
    // Only an exact double CRLF switches the break inside an event to CRLF, so both kinds of break
    // match; any other separator gets a plain newline.
    const QByteArray lineBreak = separator == "\r\n\r\n" ? QByteArray("\r\n") : QByteArray("\n");
    QByteArray out;
    for (const QByteArray& line : jsonLines(relativePath)) {
        // The line is parsed only to find its type and is sent on as recorded. Without a string
        // `type` the event name is empty.
        const QByteArray type = QJsonDocument::fromJson(line).object().value(QStringLiteral("type")).toString().toUtf8();
        out += "event: " + type + lineBreak + "data: " + line + separator;
    }
    return out;
}

QByteArray geminiSse(const QString& relativePath, const QByteArray& separator)
{
    QByteArray out;
    for (const QByteArray& line : jsonLines(relativePath))
        out += "data: " + line + separator;
    return out;
}

QList<GeminiInteraction> geminiReplay(const QString& relativePath)
{
    QList<GeminiInteraction> out;
    const QJsonObject doc = QJsonDocument::fromJson(raw(relativePath)).object();
    for (const QJsonValue& value : doc.value(QStringLiteral("interactions")).toArray()) {
        const QJsonObject interaction = value.toObject();
        const QJsonObject request = interaction.value(QStringLiteral("request")).toObject();
        const QJsonObject response = interaction.value(QStringLiteral("response")).toObject();
        GeminiInteraction item;
        item.method = request.value(QStringLiteral("method")).toString();
        item.url = request.value(QStringLiteral("url")).toString();
        // The pieces are joined before parsing because one JSON text may be cut across segments:
        // `{"a":` and `1}` parse only together. A segment that is not a string is written out as a
        // compact object.
        QString body;
        for (const QJsonValue& seg : request.value(QStringLiteral("bodySegments")).toArray())
            body += seg.isString() ? seg.toString() : QString::fromUtf8(QJsonDocument(seg.toObject()).toJson(QJsonDocument::Compact));
        item.requestBody = QJsonDocument::fromJson(body.toUtf8()).object();
        const QJsonValue status = response.value(QStringLiteral("statusCode"));
        // Accepts the status as text or as a number. A missing one counts as 200, but text that is
        // not a number gives 0.
        item.status = status.isString() ? status.toString().toInt() : status.toInt(200);
        const QJsonObject headers = response.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            item.headers.append({it.key().toUtf8(), it.value().toString().toUtf8()});
        // Unlike the request body, these segments stay apart, each becoming one event. Objects are
        // made compact, strings are kept as they are, and other kinds are left out.
        for (const QJsonValue& seg : response.value(QStringLiteral("bodySegments")).toArray()) {
            if (seg.isObject())
                item.events.append(QJsonDocument(seg.toObject()).toJson(QJsonDocument::Compact));
            else if (seg.isString())
                item.events.append(seg.toString().toUtf8());
        }
        out.append(item);
    }
    return out;
}

QByteArray geminiReplaySse(const GeminiInteraction& interaction, const QByteArray& separator)
{
    QByteArray out;
    for (const QByteArray& event : interaction.events)
        out += "data: " + event + separator;
    return out;
}
}
