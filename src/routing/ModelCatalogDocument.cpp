/*
 * Supplies the model catalog from two sources: a strict parse of JSON bytes, and a table of rows
 * compiled into the program. Parsing is all or nothing, so a caller gets either a complete
 * document or nullopt and never has to handle a partly filled one. The built-in table goes through
 * no parser; its rows are made directly by a small helper and kept in one shared constant for the
 * life of the process.
 */
#include "routing/ModelCatalogDocument.h"

#include "routing/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

std::optional<ModelCatalogDocument> ModelCatalogDocument::fromJson(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose top level is an array is refused too, since the fields are looked up by
    // key.
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject object = json.object();
    ModelCatalogDocument document;
    // The readers fill the local document one after another and stop at the first failure.
    // Whatever was already written is dropped with the local, so the caller sees no half-read
    // header.
    if (!JsonFields::readInteger(object, "schemaVersion", document.schemaVersion)
        || !JsonFields::readText(object, "dataVersion", document.dataVersion)
        || !JsonFields::readDateTime(object, "updatedAt", document.updatedAt))
        return std::nullopt;
    // A missing key yields an undefined value, which is not an array, so it fails like a wrong
    // type. An empty array passes and gives a catalog with no rows.
    const QJsonValue models = object.value(QStringLiteral("models"));
    if (!models.isArray())
        return std::nullopt;
    for (const QJsonValue& row : models.toArray()) {
        // One unreadable row rejects the whole catalog rather than being skipped.
        auto entry = CatalogModelEntry::fromJson(row);
        if (!entry)
            return std::nullopt;
        document.models.append(std::move(*entry));
    }
    return document;
}

namespace {
// The five ratings are plain ints in a row, so the compiler cannot catch two that are swapped. For
// example, 10, 9, 5, 3, 10 means quality 10, coding 9, speed 5, economy 3, planning 10.
CatalogModelEntry row(const char* provider, const char* model, QStringList capabilities, bool isPrivate,
                      int quality, int coding, int speed, int economy, int planning,
                      std::optional<QString> pricingNote = std::nullopt)
{
    return CatalogModelEntry{QString::fromUtf8(provider), QString::fromUtf8(model), QStringLiteral("active"),
                             std::move(capabilities), isPrivate, quality, coding, speed, economy, planning,
                             std::move(pricingNote)};
}
}

const ModelCatalogDocument& ModelCatalogDocument::embeddedBaseline()
{
    // The lambda runs once, on the first call, and initialisation of a local static is
    // thread-safe. Later calls return a reference to the same object, which callers may hold on
    // to.
    static const ModelCatalogDocument baseline = [] {
        const QString text = QStringLiteral("text"), streaming = QStringLiteral("streaming"),
                      vision = QStringLiteral("vision"), tools = QStringLiteral("tools"),
                      reasoning = QStringLiteral("reasoning"), coding = QStringLiteral("coding");
        ModelCatalogDocument document;
        document.schemaVersion = 1;
        document.dataVersion = QStringLiteral("embedded-1.0");
        // Counted in seconds, not milliseconds, and fixed to UTC so that the value does not depend
        // on the device's time zone.
        document.updatedAt = QDateTime::fromSecsSinceEpoch(1753315200, Qt::UTC);
        document.models = {
            row("anthropic", "claude-sonnet-4-6", {text, streaming, vision, tools, reasoning, coding}, false, 10, 9, 5, 3, 10),
            row("openai", "gpt-5.4", {text, streaming, vision, tools, reasoning, coding}, false, 9, 9, 6, 3, 9),
            row("gemini", "gemini-3.5-flash", {text, streaming, vision, tools, reasoning}, false, 8, 8, 8, 7, 8),
            row("grok", "grok-4.5", {text, streaming, vision, tools, coding, reasoning}, false, 9, 10, 7, 5, 9),
            row("deepseek", "deepseek-v4-flash", {text, streaming, tools, coding}, false, 7, 9, 9, 10, 7),
            row("mistral", "mistral-small-latest", {text, streaming, tools}, false, 7, 7, 8, 7, 7),
            row("groq", "llama-3.3-70b-versatile", {text, streaming, tools}, false, 6, 6, 10, 9, 5),
            row("openrouter", "anthropic/claude-sonnet-4", {text, streaming, vision, tools, reasoning}, false, 7, 7, 7, 6, 7,
                QStringLiteral("Gateway — not a direct provider path")),
            row("qwen-code", "qwen3-coder-plus", {text, streaming, coding, tools}, false, 8, 10, 7, 8, 7),
            row("kimi-code", "kimi-for-coding", {text, streaming, coding, tools}, false, 8, 9, 7, 8, 8),
            row("opencode", "qwen2.5-coder-32b", {text, streaming, coding, tools}, false, 7, 9, 8, 10, 6),
            row("longcat", "LongCat-2.0", {text, streaming, tools, reasoning, coding}, false, 9, 9, 7, 8, 9),
            row("custom", "local-model",
                {text, streaming, QStringLiteral("localExecution"), QStringLiteral("customEndpoint"), coding, tools}, true,
                7, 8, 8, 10, 6, QStringLiteral("User endpoint")),
        };
        return document;
    }();
    return baseline;
}
