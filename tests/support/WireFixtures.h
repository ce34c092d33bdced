#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The streams recorded from the real provider APIs (shared/fixtures/wire), turned into the bytes
// a server sends. Paths are relative to the wire folder, e.g. "ai-sdk-recorded/google/google-text.chunks.txt".
namespace WireFixtures {
QString root();                               // the wire folder (QUORSPAN_WIRE_FIXTURES or ../shared/...)
bool available();
QByteArray raw(const QString& relativePath);  // the file as it is
QStringList files(const QString& relativeFolder, const QStringList& nameFilters = {});

// One JSON object per line -> "data: <line>\n\n" ... then "data: [DONE]\n\n" (OpenAI chat completions).
QByteArray openAISse(const QString& relativePath);
// One JSON object per line -> "event: <type>\ndata: <line>\n\n" with the type from each object.
QByteArray anthropicSse(const QString& relativePath, const QByteArray& separator = "\n\n");
// One JSON object per line -> "data: <line><separator>" (Gemini's alt=sse).
QByteArray geminiSse(const QString& relativePath, const QByteArray& separator = "\n\n");

// A recorded Gemini SDK replay file: each interaction's request and response.
struct GeminiInteraction {
    QString method;
    QString url;
    QJsonObject requestBody;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QList<QByteArray> events; // the JSON of each streamed event, compact
};
QList<GeminiInteraction> geminiReplay(const QString& relativePath);
// The events of one interaction as SSE: "data: <json><separator>" each.
QByteArray geminiReplaySse(const GeminiInteraction& interaction, const QByteArray& separator = "\n\n");
}
