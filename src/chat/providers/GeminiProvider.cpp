/*
 * Turns a chat history and its tools into Gemini request documents, sends them through WireClient
 * and reads the answers back as LLMResponse values. Each call resolves the key first and builds
 * its URL second, so a missing key or an unusable model id ends the call before anything is sent.
 * Collected and streamed replies both pass through GeminiStreamParser, so text, tool calls, usage
 * and finish reasons follow one set of rules. The chat calls report these failures by throwing
 * LLMError; the model list call answers without a list instead.
 */
#include "chat/providers/GeminiProvider.h"

#include "chat/LLMError.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/GeminiStreamParser.h"
#include "chat/providers/ProviderHosts.h"
#include "chat/providers/WireDocuments.h"
#include "chat/providers/WireClient.h"

#include <algorithm>

namespace {
using WireDocuments::key;

// Besides the kinds no provider chats with: live audio, robotics and agent models.
const QStringList& excludedModelWords()
{
    // Built once, on first use. parseModelList looks for these as substrings of a lower-cased id,
    // so an entry has to be lower case, and a short one such as "live" also hits longer words that
    // contain it.
    static const QStringList words = WireDocuments::nonChatModelWords()
        + QStringList{QStringLiteral("live"), QStringLiteral("robotics"), QStringLiteral("computer-use"),
                      QStringLiteral("deep-research")};
    return words;
}

// Characters a path segment may hold as they are (RFC 3986 "pchar" without percent escapes).
// Anything else in a model id ("/", "?", "#", "%", spaces, control or non-ASCII characters) would
// name another path or add a query, so such an id makes no URL at all.
bool isPathSegmentText(const QString& text)
{
    static const QLatin1StringView allowedMarks("-._~!$&'()*+,;=:@");
    // The test runs over UTF-16 units. Both halves of a surrogate pair lie above 0x7F, so a
    // character outside the basic plane is refused like other non-ASCII text.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t unit = c.unicode();
        const bool alphanumeric = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')
            || (unit >= u'0' && unit <= u'9');
        // The range test has to come before the cast, which keeps only the low eight bits: U+0121
        // would turn into 0x21 and pass as "!".
        return alphanumeric || (unit < 0x80 && allowedMarks.contains(QLatin1Char(char(unit))));
    });
}

// The key travels in a header, so the URLs built here never contain it.
WireClient::Headers authHeaders(const QString& apiKey) { return {{QByteArrayLiteral("x-goog-api-key"), apiKey.toUtf8()}}; }

LLMError invalidURL() { return LLMError::decoding(QStringLiteral("Invalid URL")); }

QJsonObject textPart(const QString& text) { return QJsonObject{{QStringLiteral("text"), text}}; }

// Absent and empty count as the same, which keeps empty text parts, signatures and ids out of the
// request.
bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QJsonArray userParts(const LLMMessage& message)
{
    QJsonArray parts;
    if (hasText(message.content))
        parts.append(textPart(*message.content));
    // value_or returns a list by value, and the loop keeps that temporary alive until it ends.
    // QList shares its data, so the images themselves are not copied for it.
    for (const LLMImage& image : message.images.value_or(QList<LLMImage>())) {
        parts.append(QJsonObject{{QStringLiteral("inlineData"), QJsonObject{{QStringLiteral("mimeType"), image.mimeType},
                                                                            {QStringLiteral("data"), image.base64}}}});
    }
    return parts;
}

QJsonObject functionCallPart(const LLMToolCall& call)
{
    // A call holds its arguments as JSON text, while Gemini takes an object, so the text is read
    // back here. Where that gives no object, an empty one stands in, and "args" is present in
    // every call.
    QJsonObject function{{QStringLiteral("name"), call.name},
                         {QStringLiteral("args"), WireDocuments::readObject(call.argumentsJSON).value_or(QJsonObject())}};
    // An id the stream parser made up for a call that came without one is sent back here like any
    // other; only an empty id is left out.
    if (!call.id.isEmpty())
        function.insert(key("id"), call.id);
    QJsonObject part{{QStringLiteral("functionCall"), function}};
    // The signature is a member of the part, beside "functionCall" and not inside it, the same
    // place signatureOf reads it from in a reply.
    if (hasText(call.thoughtSignature))
        part.insert(key("thoughtSignature"), *call.thoughtSignature);
    return part;
}

// The message's own signature travels on its text part only; each call carries its own.
QJsonArray modelParts(const LLMMessage& message)
{
    QJsonArray parts;
    if (hasText(message.content)) {
        QJsonObject part = textPart(*message.content);
        if (hasText(message.thoughtSignature))
            part.insert(key("thoughtSignature"), *message.thoughtSignature);
        parts.append(part);
    }
    for (const LLMToolCall& call : message.toolCalls.value_or(QList<LLMToolCall>()))
        parts.append(functionCallPart(call));
    return parts;
}

QJsonObject functionResponsePart(const LLMMessage& message)
{
    const QString content = message.content.value_or(QString());
    // Gemini takes a function's response as an object. A result that is itself a JSON object goes
    // in unchanged; other text is wrapped whole, so the plain text done becomes {"result":
    // "done"}.
    const QJsonObject result =
        WireDocuments::readObject(content).value_or(QJsonObject{{QStringLiteral("result"), content}});
    // The name is taken from the tool message and not looked up from the call it answers, so the
    // history has to carry it; an absent name is sent as an empty one.
    QJsonObject response{{QStringLiteral("name"), message.name.value_or(QString())},
                         {QStringLiteral("response"), result}};
    if (hasText(message.toolCallID))
        response.insert(key("id"), *message.toolCallID);
    return QJsonObject{{QStringLiteral("functionResponse"), response}};
}

QJsonObject turn(const QString& role, const QJsonArray& parts)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("parts"), parts}};
}

// Consecutive tool results answer one model turn, so they share one user turn.
void appendFunctionResponse(QJsonArray& contents, const QJsonObject& part)
{
    // For two results A and B after one model turn, A finds a "model" turn last and opens a user
    // turn [A]; B then finds a user turn of responses only and makes it [A, B]. A user message
    // with text between them fails the check, so B opens a turn of its own.
    if (!contents.isEmpty()) {
        QJsonObject last = contents.last().toObject();
        QJsonArray parts = last.value(key("parts")).toArray();
        // The role alone does not decide, since an ordinary user message has the same one; a
        // single part without "functionResponse" keeps the result out of that turn. The test also
        // holds for a turn with no parts.
        const bool onlyResponses = std::all_of(parts.begin(), parts.end(), [](const QJsonValue& existing) {
            return existing.toObject().contains(key("functionResponse"));
        });
        if (last.value(key("role")).toString() == key("user") && onlyResponses) {
            parts.append(part);
            // `last` and `parts` are copies, as QJsonArray hands out values. The longer list has
            // to be put back into the turn, and the turn back into `contents`, or the new part
            // would be lost.
            last.insert(key("parts"), parts);
            contents.replace(contents.size() - 1, last);
            return;
        }
    }
    contents.append(turn(QStringLiteral("user"), QJsonArray{part}));
}

using WireDocuments::compact;
}

GeminiProvider::GeminiProvider(QString id, QString displayName, QStringList models, QString defaultModel, QUrl baseURL)
    : m_id(std::move(id)), m_displayName(std::move(displayName)), m_models(std::move(models)),
      m_defaultModel(std::move(defaultModel)), m_baseURL(std::move(baseURL))
{
}

GeminiProvider GeminiProvider::makeDefault()
{
    // One id serves both lookups: the host here and the stored key in each call, through m_id.
    // Changing it changes both.
    const QString id = QStringLiteral("gemini");
    return GeminiProvider(id, QStringLiteral("Gemini (Google)"),
                          {QStringLiteral("gemini-3.5-flash"), QStringLiteral("gemini-3.1-pro-preview"),
                           QStringLiteral("gemini-2.5-pro"), QStringLiteral("gemini-2.5-flash")},
                          QStringLiteral("gemini-3.5-flash"), ProviderHosts::base(id, QString()));
}

ModelCapabilities GeminiProvider::capabilities(const QString&) const
{
    // The answer is the same for every model. Image input is claimed because userParts sends
    // images as "inlineData".
    ModelCapabilities capabilities;
    capabilities.inputModalities = {ModelInputModality::Text, ModelInputModality::Image};
    capabilities.outputModalities = {ModelOutputModality::Text};
    capabilities.supportsTools = true;
    return capabilities;
}

std::optional<QUrl> GeminiProvider::modelURL(const QString& model, const QString& method) const
{
    if (!isPathSegmentText(model))
        return std::nullopt;
    // For "gemini-2.5-pro" and "generateContent" the path ends in
    // "v1beta/models/gemini-2.5-pro:generateContent". The slashes come from here alone, as the
    // check above lets none through in the id.
    QUrl url = WireClient::appendingPath(m_baseURL, QStringLiteral("v1beta/models/") + model + QLatin1Char(':') + method);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// ---- documents

GeminiProvider::Mapped GeminiProvider::mapMessages(const QList<LLMMessage>& messages)
{
    Mapped mapped;
    QString system;
    // System texts are collected from anywhere in the history and leave no turn behind, so one
    // between two tool results does not split their shared turn. "Be brief" and "Use French"
    // become one instruction of two lines. A message with a role other than these four is passed
    // over.
    for (const LLMMessage& message : messages) {
        if (message.role == key("system")) {
            if (!hasText(message.content))
                continue;
            if (!system.isEmpty())
                system += QLatin1Char('\n');
            system += *message.content;
        } else if (message.role == key("user")) {
            mapped.contents.append(turn(QStringLiteral("user"), userParts(message)));
        } else if (message.role == key("assistant")) {
            mapped.contents.append(turn(QStringLiteral("model"), modelParts(message)));
        } else if (message.role == key("tool")) {
            appendFunctionResponse(mapped.contents, functionResponsePart(message));
        }
    }
    if (!system.isEmpty())
        mapped.systemInstruction = QJsonObject{{QStringLiteral("parts"), QJsonArray{textPart(system)}}};
    return mapped;
}

QJsonObject GeminiProvider::requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools)
{
    const Mapped mapped = mapMessages(messages);
    QJsonObject document{{QStringLiteral("contents"), mapped.contents}};
    if (mapped.systemInstruction)
        document.insert(key("systemInstruction"), *mapped.systemInstruction);
    if (!tools.isEmpty()) {
        QJsonArray declarations;
        for (const ToolSpec& tool : tools) {
            // The parameter schema goes in exactly as the ToolSpec holds it; nothing here adapts
            // it to Gemini.
            declarations.append(QJsonObject{{QStringLiteral("name"), tool.name},
                                            {QStringLiteral("description"), tool.description},
                                            {QStringLiteral("parameters"), tool.parameters}});
        }
        document.insert(key("tools"), QJsonArray{QJsonObject{{QStringLiteral("functionDeclarations"), declarations}}});
    }
    return document;
}

LLMResponse GeminiProvider::parseCandidate(const QJsonObject& reply)
{
    // Checked here because the parser accepts events without candidates, which a stream may
    // contain, and would return an empty response. A refused prompt with no candidates therefore
    // throws here, while in a stream it only marks the end.
    const std::optional<QJsonArray> candidates = WireDocuments::objectArray(reply.value(key("candidates")));
    if (!candidates || candidates->isEmpty())
        throw LLMError::decoding(QStringLiteral("missing candidates"));
    // A collected reply has the members of one streamed event and is read by the same rules.
    GeminiStreamParser reader({}, {});
    // The object goes straight to the event handler, past the splitting of a stream into events.
    // The empty handlers are no problem, as the parser tests each one before calling it.
    reader.handleEvent(reply);
    return reader.finish();
}

std::optional<QStringList> GeminiProvider::parseModelList(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !document.object().contains(key("models")))
        return std::nullopt;

    QStringList ids;
    // A "models" member of the wrong kind becomes an empty list and so ends as "none" below, like
    // a list with nothing usable in it.
    const QJsonArray entries = WireDocuments::objectArray(document.object().value(key("models"))).value_or(QJsonArray());
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        // An entry without a list of methods gives an empty array here and is skipped.
        const QJsonArray methods = entry.value(key("supportedGenerationMethods")).toArray();
        if (!methods.contains(QJsonValue(QStringLiteral("generateContent"))))
            continue;
        const std::optional<QString> name = WireDocuments::text(entry, key("name"));
        if (!name)
            continue;
        // The 7 is the length of "models/": "models/gemini-2.5-pro" becomes "gemini-2.5-pro". The
        // prefix has to go because modelURL adds it again and refuses an id with a slash.
        const QString id = name->startsWith(key("models/")) ? name->mid(7) : *name;
        const QString lowered = id.toLower();
        // Matching uses the lower-cased copy, but the id is returned in its own spelling, since
        // that is what goes back into the URL.
        const bool excluded = std::any_of(excludedModelWords().cbegin(), excludedModelWords().cend(),
                                          [&](const QString& word) { return lowered.contains(word); });
        if (lowered.contains(key("gemini")) && !excluded)
            ids.append(id);
    }
    ids.removeDuplicates();
    // The order is by text, not by version number: "gemini-3.5-flash" comes before
    // "gemini-2.5-pro", but a "gemini-10" would come after both.
    std::sort(ids.begin(), ids.end(), std::greater<QString>());
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// ---- calls

QCoro::Task<LLMResponse> GeminiProvider::complete(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model)
{
    // The static coroutine takes the provider and the arguments by value, so they live in its own
    // frame. The call can then outlast this object, which a member coroutine holding only `this`
    // could not.
    return runComplete(*this, std::move(messages), std::move(tools), std::move(model));
}

QCoro::Task<LLMResponse> GeminiProvider::stream(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model,
                                                ActivityHandler onActivity, TextHandler onText)
{
    return runStream(*this, std::move(messages), std::move(tools), std::move(model), std::move(onActivity),
                     std::move(onText));
}

QCoro::Task<std::optional<QStringList>> GeminiProvider::fetchAvailableModels()
{
    return modelsOf(runFetchModels(*this));
}

QCoro::Task<ModelListFetch> GeminiProvider::fetchModelList() { return runFetchModels(*this); }

QCoro::Task<LLMResponse> GeminiProvider::runComplete(GeminiProvider self, QList<LLMMessage> messages,
                                                     QList<ToolSpec> tools, QString model)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    if (!auth)
        throw LLMError::noKey(self.m_displayName);
    const std::optional<QUrl> url = self.modelURL(model, QStringLiteral("generateContent"));
    if (!url)
        throw invalidURL();
    const WireClient::Reply reply = co_await WireClient::send(
        WireClient::chatRequest(*url, authHeaders(auth->apiKey)), QByteArrayLiteral("POST"),
        compact(requestDocument(messages, tools)));
    const QJsonDocument document = WireDocuments::readDocument(WireDocuments::successBody(reply));
    // A reply that is valid JSON but not an object, such as an array, is refused here with its own
    // message, apart from the "missing candidates" of an object.
    if (!document.isObject())
        throw LLMError::decoding(QStringLiteral("Could not parse JSON response"));
    co_return parseCandidate(document.object());
}

QCoro::Task<LLMResponse> GeminiProvider::runStream(GeminiProvider self, QList<LLMMessage> messages,
                                                   QList<ToolSpec> tools, QString model, ActivityHandler onActivity,
                                                   TextHandler onText)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    if (!auth)
        throw LLMError::noKey(self.m_displayName);
    std::optional<QUrl> url = self.modelURL(model, QStringLiteral("streamGenerateContent"));
    if (!url)
        throw invalidURL();
    // Asks for server-sent events, the form the parser reads; without this query Gemini streams
    // one JSON array instead.
    url->setQuery(QStringLiteral("alt=sse"));
    // The parser lives in the coroutine's frame, so what it gathers survives each suspension until
    // finish() reads it after the stream has ended.
    GeminiStreamParser parser(onActivity, onText);
    co_await WireClient::stream(WireClient::chatRequest(*url, authHeaders(auth->apiKey)),
                                compact(requestDocument(messages, tools)), parser, onActivity);
    co_return parser.finish();
}

QCoro::Task<ModelListFetch> GeminiProvider::runFetchModels(GeminiProvider self)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    // No key is an ordinary state for a model list, so the answer is an empty fetch and not the
    // error a chat call throws.
    if (!auth)
        co_return ModelListFetch{};
    const QUrl url = WireClient::appendingPath(self.m_baseURL, QStringLiteral("v1beta/models"));
    if (!url.isValid())
        co_return ModelListFetch{};
    const WireClient::Reply reply =
        co_await WireClient::send(WireClient::listRequest(url, authHeaders(auth->apiKey)), QByteArrayLiteral("GET"));
    // The status goes back even without a list, so the caller can tell a refused request from one
    // that was never sent. A body over the limit is not parsed at all.
    if (!reply.isSuccess() || reply.bodyOverLimit)
        co_return ModelListFetch{std::nullopt, reply.status};
    // A successful reply may still carry no list, when parseModelList finds nothing usable; the
    // status is then the only sign that the request worked.
    co_return ModelListFetch{parseModelList(reply.body), reply.status};
}
