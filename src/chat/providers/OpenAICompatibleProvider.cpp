/*
 * Talks to chat-completions endpoints: it builds the JSON request from the neutral message and
 * tool types, sends it through WireClient and turns the collected or streamed reply into an
 * LLMResponse. The preset table supplies ready records, and a record's id selects the few places
 * where behaviour differs between providers. The public calls hand a copy of the record to static
 * coroutines, which resolve the key first and then go through requestBaseURLs() in order. In a
 * chat call, a region's 401 or 403 leads to the next base and any other failure ends the call; the
 * model list fetch is more lenient and reports a status instead of throwing for a failed reply.
 */
#include "chat/providers/OpenAICompatibleProvider.h"

#include "chat/providers/WireDocuments.h"

#include "chat/LLMError.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/JsonReadError.h"
#include "chat/providers/OpenAIStreamParser.h"
#include "chat/providers/ProviderHosts.h"
#include "chat/providers/WireClient.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

namespace {
// The id that turns on the regional walk. It has to equal the id in the preset table, or
// walksRegions() is false for that preset.
const QString qwenCodeID = QStringLiteral("qwen-code");

// Model families behind OpenRouter that accept images.
const QStringList& openRouterImageMarkers()
{
    // Matched as substrings of the lowered model id, so entries must be lower case:
    // "openai/gpt-4o-mini" contains "gpt-4o" and is accepted.
    static const QStringList markers{
        QStringLiteral("gpt-4o"), QStringLiteral("gpt-4.1"), QStringLiteral("gpt-5"),   QStringLiteral("o3"),
        QStringLiteral("o4"),     QStringLiteral("claude"),  QStringLiteral("gemini"),  QStringLiteral("grok-4"),
        QStringLiteral("vision"), QStringLiteral("llava"),   QStringLiteral("pixtral"),
    };
    return markers;
}

// Model kinds behind a custom endpoint that cannot take an image.
const QStringList& customTextOnlyWords()
{
    // Also lower-case substrings, but used to exclude: "text-embedding-3-small" is refused an
    // image, while a name that matches nothing here is taken to accept one.
    static const QStringList words{
        QStringLiteral("embedding"), QStringLiteral("embed"), QStringLiteral("rerank"),
        QStringLiteral("whisper"),   QStringLiteral("tts"),   QStringLiteral("audio"),
    };
    return words;
}

// Case-sensitive, so callers lower the text first. An empty word list gives false.
bool containsAny(const QString& text, const QStringList& words)
{
    return std::any_of(words.cbegin(), words.cend(), [&](const QString& word) { return text.contains(word); });
}

// The statuses that let a regional walk go on to its next base.
bool isRejectedKey(int status) { return status == 401 || status == 403; }

WireClient::Headers bearer(const QString& key) { return {{QByteArrayLiteral("Authorization"), "Bearer " + key.toUtf8()}}; }

// Shared by both directions of tool use: a recorded call passes "arguments" as the second key, a
// declared tool passes "description" and gets its "parameters" added by the caller.
QJsonObject functionObject(const QString& name, const QJsonValue& second, QLatin1StringView secondKey)
{
    QJsonObject function;
    function.insert(QLatin1StringView("name"), name);
    function.insert(secondKey, second);
    return function;
}

// Without images the content is a plain string, or null when the message has none, as an assistant
// turn made only of tool calls may be. With images it becomes an array of parts: the text "Hi" and
// one PNG give a "text" part followed by an "image_url" part.
QJsonValue contentValue(const LLMMessage& message)
{
    // An empty image list counts as no images, which keeps the string form.
    if (!message.images || message.images->isEmpty())
        return message.content ? QJsonValue(*message.content) : QJsonValue(QJsonValue::Null);
    QJsonArray parts;
    // Missing or empty text adds no part, so a message with only images holds image parts alone.
    if (message.content && !message.content->isEmpty())
        parts.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                 {QStringLiteral("text"), *message.content}});
    for (const LLMImage& image : *message.images) {
        // The image travels inside the request as a data URL, for example "data:image/png;base64,"
        // followed by the encoded bytes; base64 must therefore already be encoded.
        const QString url = QStringLiteral("data:") + image.mimeType + QStringLiteral(";base64,") + image.base64;
        parts.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")},
                                 {QStringLiteral("image_url"), QJsonObject{{QStringLiteral("url"), url}}}});
    }
    return parts;
}

using WireDocuments::compact;
}

OpenAICompatibleProvider::OpenAICompatibleProvider(QString id, QString displayName, QStringList models,
                                                   QString defaultModel, QUrl baseURL, bool supportsImageInput)
    : m_id(std::move(id)), m_displayName(std::move(displayName)), m_models(std::move(models)),
      m_defaultModel(std::move(defaultModel)), m_baseURL(std::move(baseURL)), m_supportsImageInput(supportsImageInput)
{
}

// ---- presets

namespace {
// One line of the table in plain literals; the rows exist only while the table is being built.
struct PresetRow {
    const char* id;
    const char* displayName;
    QStringList models; // menu order
    const char* defaultModel;
    const char* basePath; // on the provider's API host
    bool supportsImageInput;
};

// Built once on first use; thread-safe as a function-local static.
const QHash<QString, OpenAICompatibleProvider>& presets()
{
    // Constant after it is built, so the hash never rehashes or detaches and the references handed
    // out by preset() stay valid.
    static const QHash<QString, OpenAICompatibleProvider> table = [] {
        const QList<PresetRow> rows = {
            {"deepseek", "DeepSeek", {"deepseek-v4-flash", "deepseek-v4-pro"}, "deepseek-v4-flash", "/v1", false},
            {"openai", "OpenAI", {"gpt-5.5", "gpt-5.4", "o4-mini", "gpt-4.1-nano"}, "gpt-5.4", "/v1", true},
            {"grok", "Grok (xAI)", {"grok-4.5", "grok-4.5-latest", "grok-4", "grok-3-mini"}, "grok-4.5", "/v1", true},
            {"mistral", "Mistral", {"mistral-large-latest", "mistral-small-latest"}, "mistral-large-latest", "/v1", false},
            {"opencode", "OpenCode Go", {"qwen2.5-coder-32b", "deepseek-coder-v2", "deepseek-v4-flash", "qwen3.6-plus"},
             "qwen2.5-coder-32b", "/zen/go/v1", false},
            {"openrouter", "OpenRouter",
             {"openrouter/free", "openai/gpt-4o-mini", "openai/gpt-4o", "anthropic/claude-sonnet-4", "google/gemini-2.5-flash"},
             "openai/gpt-4o-mini", "/api/v1", true},
            {"longcat", "LongCat", {"LongCat-2.0"}, "LongCat-2.0", "/openai/v1", false},
            {"groq", "Groq", {"llama-3.3-70b-versatile", "llama-3.1-8b-instant", "mixtral-8x7b-32768"},
             "llama-3.3-70b-versatile", "/openai/v1", false},
            // Its own base is the international coding endpoint, the second of its regional walk.
            {"qwen-code", "Qwen Code",
             {"qwen3.8-max-preview", "qwen3-coder-plus", "qwen3-coder-next", "qwen3.7-plus", "qwen3.6-plus", "qwen3.5-plus"},
             "qwen3-coder-plus", "/v1", false},
            {"kimi-code", "Kimi Code", {"k3", "kimi-for-coding", "kimi-for-coding-highspeed"}, "kimi-for-coding",
             "/coding/v1", false},
        };
        QHash<QString, OpenAICompatibleProvider> built;
        // The id serves three times: as the hash key, as the record's own id, and to look up the
        // host that basePath is joined to. A new preset needs a host under the same id.
        for (const PresetRow& row : rows) {
            const QString id = QString::fromLatin1(row.id);
            built.insert(id, OpenAICompatibleProvider(id, QString::fromUtf8(row.displayName), row.models,
                                                      QString::fromLatin1(row.defaultModel),
                                                      ProviderHosts::base(id, QString::fromLatin1(row.basePath)),
                                                      row.supportsImageInput));
        }
        return built;
    }();
    return table;
}

// The result of find() is dereferenced without a check, so the id must be one of the table's rows.
// Each accessor below passes a literal that has to change together with its row.
const OpenAICompatibleProvider& preset(const char* id) { return *presets().find(QString::fromLatin1(id)); }
}

const OpenAICompatibleProvider& OpenAICompatibleProvider::deepseek() { return preset("deepseek"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::openAI() { return preset("openai"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::grok() { return preset("grok"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::mistral() { return preset("mistral"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::opencode() { return preset("opencode"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::openRouter() { return preset("openrouter"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::longCat() { return preset("longcat"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::groq() { return preset("groq"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::qwenCode() { return preset("qwen-code"); }
const OpenAICompatibleProvider& OpenAICompatibleProvider::kimiCode() { return preset("kimi-code"); }

// ---- capabilities

bool OpenAICompatibleProvider::walksRegions() const { return m_id == qwenCodeID; }

// The result always holds at least one base, and the chat calls rely on that: after their loop
// they throw the last refusal, which exists only if a base was tried.
QList<QUrl> OpenAICompatibleProvider::requestBaseURLs() const
{
    if (!walksRegions())
        return {m_baseURL};
    // A list set by setRegionalBases() is used as it stands, and m_baseURL is then not inserted.
    if (!m_regionalBases.isEmpty())
        return m_regionalBases;
    QList<QUrl> bases = ProviderHosts::qwenCodeRegionalBases();
    // Index 1 is the second place in the walk, so the regional list must have at least two
    // entries. Writing m_baseURL there lets a record built with a different base keep it in the
    // walk.
    bases[1] = m_baseURL;
    return bases;
}

// Combines the record's image switch, the per-model image rule and a few features tied to the id
// "openai".
ModelCapabilities OpenAICompatibleProvider::capabilities(const QString& model) const
{
    const bool isOpenAI = m_id == QLatin1StringView("openai");
    const QString lowered = model.toLower();
    ModelCapabilities capabilities;
    capabilities.inputModalities = {ModelInputModality::Text};
    // Both tests must pass. For "mistral" the model rule says yes to everything, but the preset's
    // switch is off, so its models get text input only.
    if (m_supportsImageInput && modelSupportsImageInput(model, m_id))
        capabilities.inputModalities.insert(ModelInputModality::Image);
    capabilities.outputModalities = {ModelOutputModality::Text};
    capabilities.supportsTools = true;
    capabilities.supportsForcedToolChoice = isOpenAI;
    capabilities.supportsParallelToolCalls = isOpenAI;
    capabilities.supportsStreamingToolCalls = true;
    // Judged by the start of the model name: "gpt-5.4" and "o4-mini" qualify, "gpt-4.1-nano" does
    // not.
    capabilities.supportsReasoningSummary =
        isOpenAI && (lowered.startsWith(QLatin1StringView("gpt-5")) || lowered.startsWith(QLatin1Char('o')));
    return capabilities;
}

// Looks only at the names given, not at any record's switch, which capabilities() checks
// separately.
bool OpenAICompatibleProvider::modelSupportsImageInput(const QString& model, const QString& providerID)
{
    const QString lowered = model.toLower();
    if (providerID == QLatin1StringView("openai") || providerID == QLatin1StringView("grok"))
        return true;
    // "openrouter/free" contains none of the family markers, so it is accepted by its full name.
    if (providerID == QLatin1StringView("openrouter"))
        return lowered == QLatin1StringView("openrouter/free") || containsAny(lowered, openRouterImageMarkers());
    if (providerID == QLatin1StringView("custom"))
        return !containsAny(lowered, customTextOnlyWords());
    // Ids without a rule of their own pass here, which leaves the decision to the record's switch.
    return true;
}

// ---- documents

QJsonObject OpenAICompatibleProvider::encode(const LLMMessage& message)
{
    // "role" and "content" are written for every message, content possibly as null; the other keys
    // appear only when their optional is set. A plain user message thus has two keys.
    QJsonObject object;
    object.insert(QLatin1StringView("role"), message.role);
    object.insert(QLatin1StringView("content"), contentValue(message));
    if (message.name)
        object.insert(QLatin1StringView("name"), *message.name);
    if (message.toolCallID)
        object.insert(QLatin1StringView("tool_call_id"), *message.toolCallID);
    if (message.toolCalls) {
        QJsonArray calls;
        for (const LLMToolCall& call : *message.toolCalls) {
            // The arguments are sent as JSON text inside a string, not as a nested object, which
            // is the same form parse() reads back.
            calls.append(QJsonObject{
                {QStringLiteral("id"), call.id},
                {QStringLiteral("type"), QStringLiteral("function")},
                {QStringLiteral("function"),
                 functionObject(call.name, call.argumentsJSON, QLatin1StringView("arguments"))},
            });
        }
        object.insert(QLatin1StringView("tool_calls"), calls);
    }
    return object;
}

// Depends only on its inputs and the record's id, not on a base URL, so one document can be sent
// to each region of a walk.
QJsonObject OpenAICompatibleProvider::requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools,
                                                      const QString& model, bool streamed) const
{
    QJsonObject document;
    document.insert(QLatin1StringView("model"), model);
    QJsonArray encoded;
    for (const LLMMessage& message : messages)
        encoded.append(encode(message));
    document.insert(QLatin1StringView("messages"), encoded);
    // With no tools both "tools" and "tool_choice" are left out, rather than sent empty.
    if (!tools.isEmpty()) {
        QJsonArray specs;
        for (const ToolSpec& tool : tools) {
            QJsonObject function = functionObject(tool.name, tool.description, QLatin1StringView("description"));
            function.insert(QLatin1StringView("parameters"), tool.parameters);
            specs.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("function")},
                                     {QStringLiteral("function"), function}});
        }
        document.insert(QLatin1StringView("tools"), specs);
        document.insert(QLatin1StringView("tool_choice"), QStringLiteral("auto"));
    }
    if (streamed) {
        document.insert(QLatin1StringView("stream"), true);
        // "include_usage" asks for token counts in the stream, which otherwise carries none in
        // this API. Requests for other ids leave the key out.
        if (m_id == QLatin1StringView("openai") || m_id == QLatin1StringView("deepseek"))
            document.insert(QLatin1StringView("stream_options"), QJsonObject{{QStringLiteral("include_usage"), true}});
    }
    return document;
}

// Strict about the frame and lenient about the rest: broken JSON or a missing message throws,
// while a malformed tool call or usage block is passed over.
LLMResponse OpenAICompatibleProvider::parse(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonReadError(error.errorString());

    const QJsonArray choices = document.object().value(QLatin1StringView("choices")).toArray();
    // One entry that is not an object spoils the whole array, even when the first is good. The
    // emptiness test is needed because all_of is true for an empty range and first() must not be
    // called on one.
    const bool choicesAreObjects =
        !choices.isEmpty() && std::all_of(choices.begin(), choices.end(), [](const QJsonValue& v) { return v.isObject(); });
    const QJsonObject choice = choicesAreObjects ? choices.first().toObject() : QJsonObject();
    const QJsonValue messageValue = choice.value(QLatin1StringView("message"));
    if (!document.isObject() || !choicesAreObjects || !messageValue.isObject())
        throw LLMError::decoding(QStringLiteral("missing choices/message"));
    const QJsonObject message = messageValue.toObject();

    LLMResponse response;
    const QJsonValue content = message.value(QLatin1StringView("content"));
    // A null content, usual when the model only calls tools, leaves response.content untouched
    // instead of turning it into an empty string.
    if (content.isString())
        response.content = content.toString();

    // A missing or non-array "tool_calls" reads as an empty array, so the loop simply does not
    // run. Entries without a function object or a text name are skipped and the others kept.
    for (const QJsonValue& value : message.value(QLatin1StringView("tool_calls")).toArray()) {
        const QJsonObject element = value.toObject();
        const QJsonValue function = element.value(QLatin1StringView("function"));
        const QJsonValue name = function.toObject().value(QLatin1StringView("name"));
        if (!function.isObject() || !name.isString())
            continue;
        const QJsonValue id = element.value(QLatin1StringView("id"));
        const QJsonValue arguments = function.toObject().value(QLatin1StringView("arguments"));
        LLMToolCall call;
        // A call without a text id gets a new one, because the tool's result message refers to its
        // call by "tool_call_id".
        call.id = id.isString() ? id.toString() : WireClient::newCallID();
        call.name = name.toString();
        // Absent or non-text arguments become an empty JSON object, so the field still holds JSON.
        call.argumentsJSON = arguments.isString() ? arguments.toString() : QStringLiteral("{}");
        response.toolCalls.append(call);
    }

    const QJsonValue usage = document.object().value(QLatin1StringView("usage"));
    const auto prompt = WireClient::integerValue(usage.toObject().value(QLatin1StringView("prompt_tokens")));
    const auto completion = WireClient::integerValue(usage.toObject().value(QLatin1StringView("completion_tokens")));
    // Usage is set only when both counts were read as integers; one count alone is dropped.
    if (usage.isObject() && prompt && completion)
        response.usage = TokenUsage{*prompt, *completion};

    // "length" means the model stopped at its token limit, so the content may end in mid-sentence.
    // It is marked, not thrown, and the partial reply is still returned.
    if (choice.value(QLatin1StringView("finish_reason")).toString() == QLatin1StringView("length"))
        response.errorType = LLMResponseErrorType::OutputLimitReached;
    return response;
}

// Nothing is returned for a body of the wrong shape and also for a list that filtering leaves
// empty, so a caller never receives an empty list.
std::optional<QStringList> OpenAICompatibleProvider::parseModelList(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue data = document.object().value(QLatin1StringView("data"));
    if (!data.isArray())
        return std::nullopt;
    const QJsonArray entries = data.toArray();
    // An entry that is not an object rejects the whole reply, whereas an object without a text id
    // is only skipped below. An empty array passes this test and ends at the isEmpty() check.
    if (!std::all_of(entries.begin(), entries.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return std::nullopt;

    QStringList ids;
    for (const QJsonValue& entry : entries) {
        const QJsonValue idValue = entry.toObject().value(QLatin1StringView("id"));
        if (!idValue.isString())
            continue;
        QString id = idValue.toString();
        // 7 is the length of "models/", so "models/abc" becomes "abc". This comes before the word
        // filter, which then sees the bare id.
        if (id.startsWith(QLatin1StringView("models/")))
            id.remove(0, 7);
        // Only the comparison uses lower case; the id is stored with its own spelling, since it is
        // sent back as the model name.
        if (!containsAny(id.toLower(), WireDocuments::nonChatModelWords()))
            ids.append(id);
    }
    // Has to follow the prefix removal, which can make two entries equal: "models/abc" and "abc".
    ids.removeDuplicates();
    // Compares text, not version numbers: "gpt-5.5" comes before "gpt-5.4", but "gpt-10" would
    // come after "gpt-4".
    std::sort(ids.begin(), ids.end(), std::greater<QString>());
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

// ---- calls

QNetworkRequest OpenAICompatibleProvider::chatRequest(const QUrl& base, const QString& key) const
{
    return WireClient::chatRequest(WireClient::appendingPath(base, QStringLiteral("chat/completions")), bearer(key));
}

QCoro::Task<LLMResponse> OpenAICompatibleProvider::complete(QList<LLMMessage> messages, QList<ToolSpec> tools,
                                                            QString model)
{
    // This function is not a coroutine, so *this is copied into the self parameter before the task
    // is returned. A member coroutine would hold only the this pointer and depend on the record
    // staying alive.
    return runComplete(*this, std::move(messages), std::move(tools), std::move(model));
}

QCoro::Task<LLMResponse> OpenAICompatibleProvider::stream(QList<LLMMessage> messages, QList<ToolSpec> tools,
                                                          QString model, ActivityHandler onActivity, TextHandler onText)
{
    return runStream(*this, std::move(messages), std::move(tools), std::move(model), std::move(onActivity),
                     std::move(onText));
}

QCoro::Task<std::optional<QStringList>> OpenAICompatibleProvider::fetchAvailableModels()
{
    // The same fetch as fetchModelList(), with the HTTP status dropped from the result.
    return modelsOf(runFetchModels(*this));
}

QCoro::Task<ModelListFetch> OpenAICompatibleProvider::fetchModelList() { return runFetchModels(*this); }

QCoro::Task<LLMResponse> OpenAICompatibleProvider::runComplete(OpenAICompatibleProvider self, QList<LLMMessage> messages,
                                                               QList<ToolSpec> tools, QString model)
{
    // The key is resolved once, before anything is sent; without one the call fails with no
    // request made.
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    if (!auth)
        throw LLMError::noKey(self.m_displayName);
    const QJsonObject document = self.requestDocument(messages, tools, model, false);

    // Holds the latest refusal while the walk goes on, so that there is an error to throw if no
    // region accepts the key.
    std::optional<LLMError> rejected;
    for (const QUrl& base : self.requestBaseURLs()) {
        const WireClient::Reply reply =
            co_await WireClient::send(self.chatRequest(base, auth->apiKey), QByteArrayLiteral("POST"), compact(document));
        // No HTTP answer ends the call at once, even in a regional walk; -1 stands in for the
        // status.
        if (!reply.isHttp())
            throw LLMError::http(-1, WireClient::noResponseText());
        if (reply.isSuccess()) {
            // A body that went over the buffer limit is reported as such before parse() could fail
            // on it with a less useful error.
            if (reply.bodyOverLimit)
                throw LLMError::decoding(WireClient::bufferLimitReason());
            co_return parse(reply.body);
        }
        LLMError failure = LLMError::http(reply.status, WireClient::errorText(reply.body));
        // Only a refused key in a walking record continues. A 429 or 500 from the first region is
        // thrown here and the later regions are not asked.
        if (!(self.walksRegions() && isRejectedKey(reply.status)))
            throw failure;
        rejected = failure;
    }
    // Reached only when each base refused the key, so rejected is set and holds the answer of the
    // last one.
    throw *rejected;
}

QCoro::Task<LLMResponse> OpenAICompatibleProvider::runStream(OpenAICompatibleProvider self, QList<LLMMessage> messages,
                                                             QList<ToolSpec> tools, QString model,
                                                             ActivityHandler onActivity, TextHandler onText)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    if (!auth)
        throw LLMError::noKey(self.m_displayName);
    const QJsonObject document = self.requestDocument(messages, tools, model, true);

    std::optional<LLMError> rejected;
    for (const QUrl& base : self.requestBaseURLs()) {
        // Each base gets a fresh parser, so nothing carries over from a refused attempt. The
        // handlers are copied, not moved, because the next round needs them again.
        OpenAIStreamParser parser(onActivity, onText);
        bool tryNextBase = false;
        try {
            co_await WireClient::stream(self.chatRequest(base, auth->apiKey), compact(document), parser, onActivity);
        } catch (const LLMError& error) {
            // A rejected key is answered before any callback, so the next region starts clean.
            if (!(self.walksRegions() && error.kind() == LLMError::Kind::Http && isRejectedKey(error.statusCode())))
                throw;
            // co_await is not allowed inside a catch block, so the handler only notes the refusal
            // and the loop makes the next request after leaving it.
            rejected = error;
            tryNextBase = true;
        }
        // finish() runs outside the try block, so an error thrown by it cannot be mistaken for a
        // region's refusal and start another request.
        if (!tryNextBase)
            co_return parser.finish();
    }
    throw *rejected;
}

QCoro::Task<ModelListFetch> OpenAICompatibleProvider::runFetchModels(OpenAICompatibleProvider self)
{
    // Unlike the chat calls, a missing key is not an error here: the result is a default
    // ModelListFetch.
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.m_id);
    if (!auth)
        co_return ModelListFetch{};

    // Stays -1 if no base gives an HTTP answer.
    int lastStatus = -1;
    for (const QUrl& base : self.requestBaseURLs()) {
        const QNetworkRequest request =
            WireClient::listRequest(WireClient::appendingPath(base, QStringLiteral("models")), bearer(auth->apiKey));
        const WireClient::Reply reply = co_await WireClient::send(request, QByteArrayLiteral("GET"));
        // A region that refused the key and was walked past still counts as a refusal when
        // every later one does too.
        if (reply.isHttp())
            lastStatus = reply.status;
        // More tolerant than the chat calls: a base that gives no HTTP answer is passed over as
        // well. If the first region answers 401 and the rest cannot be reached, the result still
        // reports 401.
        if (!reply.isHttp() || (self.walksRegions() && isRejectedKey(reply.status)))
            continue;
        // Any other failure, such as a 500, ends the walk with that status. An oversized body also
        // gives no list, though its status may be a success.
        if (!reply.isSuccess() || reply.bodyOverLimit)
            co_return ModelListFetch{std::nullopt, reply.status};
        // The list can still be absent beside a success status, when parseModelList() finds
        // nothing usable in the body.
        co_return ModelListFetch{parseModelList(reply.body), reply.status};
    }
    // Reached when every base was passed over; for a record with a single base that means it gave
    // no HTTP answer, and the status is -1.
    co_return ModelListFetch{std::nullopt, lastStatus};
}
