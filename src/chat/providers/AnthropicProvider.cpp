/*
 * Turns a chat history and a tool list into one JSON request, and a collected reply back into an
 * LLMResponse. The helpers at the top build single content blocks; convert() strings them into
 * messages, requestDocument() adds the model, limit and tools, and parse() reads the finished
 * body. complete() and stream() hand a copy of the provider to a static coroutine, which first
 * resolves the key, then builds the body and sends it. The streamed path does not use parse():
 * AnthropicStreamParser collects the response there.
 */
#include "chat/providers/AnthropicProvider.h"

#include "chat/LLMError.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/ProviderHosts.h"
#include "chat/providers/WireDocuments.h"
#include "chat/providers/WireClient.h"

namespace {
const QString anthropicID = QStringLiteral("anthropic");
// Sent with every request, streamed or not. A reply that runs into it ends with the stop reason
// "max_tokens", which parse() reports as OutputLimitReached.
constexpr int maxTokens = 8192;

using WireDocuments::key;

QJsonObject textBlock(const QString& text)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}};
}

QJsonObject imageBlock(const LLMImage& image)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("image")},
                       {QStringLiteral("source"), QJsonObject{{QStringLiteral("type"), QStringLiteral("base64")},
                                                              {QStringLiteral("media_type"), image.mimeType},
                                                              {QStringLiteral("data"), image.base64}}}};
}

// Arguments are stored as JSON text but travel as an object, so they are read back here. When no
// object comes of the text, the call still goes out with an empty input: its id must stay in the
// history for the tool result that names it.
QJsonObject toolUseBlock(const LLMToolCall& call)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_use")},
                       {QStringLiteral("id"), call.id},
                       {QStringLiteral("name"), call.name},
                       {QStringLiteral("input"), WireDocuments::readObject(call.argumentsJSON).value_or(QJsonObject())}};
}

// A missing id or content becomes an empty string, so the block has the same three members
// whatever the message lacks.
QJsonObject toolResultBlock(const LLMMessage& message)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("tool_result")},
                       {QStringLiteral("tool_use_id"), message.toolCallID.value_or(QString())},
                       {QStringLiteral("content"), message.content.value_or(QString())}};
}

QJsonObject messageObject(const QString& role, const QJsonValue& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

// False for absent and for empty content alike, so neither adds an empty text block beside images
// or tool calls.
bool hasText(const LLMMessage& message) { return message.content && !message.content->isEmpty(); }

// Content is a plain string without images and an array of blocks with them. appendToolResult()
// depends on that difference, because it can only add its block to an array.
QJsonValue userContent(const LLMMessage& message)
{
    if (!message.images || message.images->isEmpty())
        return message.content.value_or(QString());
    QJsonArray blocks;
    if (hasText(message))
        blocks.append(textBlock(*message.content));
    for (const LLMImage& image : *message.images)
        blocks.append(imageBlock(image));
    return blocks;
}

QJsonArray assistantContent(const LLMMessage& message)
{
    QJsonArray blocks;
    if (hasText(message))
        blocks.append(textBlock(*message.content));
    for (const LLMToolCall& call : message.toolCalls.value_or(QList<LLMToolCall>()))
        blocks.append(toolUseBlock(call));
    if (blocks.isEmpty())
        blocks.append(textBlock(QString()));
    return blocks;
}

// Consecutive tool results answer one assistant turn, so they travel in one user message.
void appendToolResult(QJsonArray& messages, const LLMMessage& message)
{
    const QJsonObject block = toolResultBlock(message);
    if (!messages.isEmpty()) {
        QJsonObject last = messages.last().toObject();
        const QJsonValue content = last.value(key("content"));
        // For an assistant turn with calls a and b, the result of a finds the assistant message
        // last and starts a user message holding [a]; the result of b then finds that array and
        // makes it [a, b].
        if (last.value(key("role")).toString() == key("user") && content.isArray()) {
            // Everything taken out of the array is a copy, so the longer list has to go back into
            // the object and the object back into the array, or the new block would be lost.
            QJsonArray blocks = content.toArray();
            blocks.append(block);
            last.insert(key("content"), blocks);
            messages.replace(messages.size() - 1, last);
            return;
        }
    }
    messages.append(messageObject(QStringLiteral("user"), QJsonArray{block}));
}

// The version header fixes the wire format that the builders write and parse() and the stream
// parser read, so a change to it concerns all of them.
WireClient::Headers authHeaders(const QString& apiKey)
{
    return {{QByteArrayLiteral("anthropic-version"), QByteArrayLiteral("2023-06-01")},
            {QByteArrayLiteral("x-api-key"), apiKey.toUtf8()}};
}

using WireDocuments::compact;
}

AnthropicProvider::AnthropicProvider() : AnthropicProvider(ProviderHosts::base(anthropicID, QStringLiteral("/v1/messages")))
{
}

AnthropicProvider::AnthropicProvider(QUrl endpoint) : m_endpoint(std::move(endpoint)) {}

QString AnthropicProvider::id() const { return anthropicID; }

QString AnthropicProvider::displayName() const { return QStringLiteral("Claude"); }

QStringList AnthropicProvider::models() const
{
    return {QStringLiteral("claude-opus-4-8"), QStringLiteral("claude-sonnet-4-6"), QStringLiteral("claude-haiku-4-5")};
}

// Must stay one of the names in models(); the two lists are written separately.
QString AnthropicProvider::defaultModel() const { return QStringLiteral("claude-sonnet-4-6"); }

// The model argument is ignored, so a model with other abilities would need a case of its own
// here.
ModelCapabilities AnthropicProvider::capabilities(const QString&) const
{
    ModelCapabilities capabilities;
    capabilities.inputModalities = {ModelInputModality::Text, ModelInputModality::Image};
    capabilities.outputModalities = {ModelOutputModality::Text};
    capabilities.supportsTools = true;
    capabilities.supportsForcedToolChoice = true;
    capabilities.supportsParallelToolCalls = true;
    capabilities.supportsStreamingToolCalls = true;
    return capabilities;
}

// ---- documents

AnthropicProvider::Converted AnthropicProvider::convert(const QList<LLMMessage>& messages)
{
    Converted converted;
    for (const LLMMessage& message : messages) {
        if (message.role == key("system")) {
            // The separator goes in only once there is text before it: system texts "", "A" and
            // "B" give "A\n\nB", with no blank lines in front.
            if (!converted.system.isEmpty())
                converted.system += QStringLiteral("\n\n");
            converted.system += message.content.value_or(QString());
        } else if (message.role == key("user")) {
            // User messages are not merged with each other, so two in a row stay two messages.
            converted.messages.append(messageObject(QStringLiteral("user"), userContent(message)));
        } else if (message.role == key("assistant")) {
            converted.messages.append(messageObject(QStringLiteral("assistant"), assistantContent(message)));
        } else if (message.role == key("tool")) {
            appendToolResult(converted.messages, message);
        }
    }
    return converted;
}

QJsonObject AnthropicProvider::requestDocument(const QList<LLMMessage>& messages, const QList<ToolSpec>& tools,
                                               const QString& model, bool streamed)
{
    const Converted converted = convert(messages);
    QJsonObject document{{QStringLiteral("model"), model},
                         {QStringLiteral("max_tokens"), maxTokens},
                         {QStringLiteral("messages"), converted.messages}};
    // The Messages API takes the system text as a member of the document and not as a message,
    // which is why convert() keeps it apart.
    if (!converted.system.isEmpty())
        document.insert(key("system"), converted.system);
    if (!tools.isEmpty()) {
        QJsonArray specs;
        for (const ToolSpec& tool : tools) {
            specs.append(QJsonObject{{QStringLiteral("name"), tool.name},
                                     {QStringLiteral("description"), tool.description},
                                     {QStringLiteral("input_schema"), tool.parameters}});
        }
        document.insert(key("tools"), specs);
    }
    // The flag has to match the reader of the reply: parse() needs one JSON body, the stream
    // parser needs events.
    if (streamed)
        document.insert(key("stream"), true);
    return document;
}

LLMResponse AnthropicProvider::parse(const QByteArray& body)
{
    const QJsonDocument document = WireDocuments::readDocument(body);
    // If the body is valid JSON but not an object, object() gives an empty one, so this lookup
    // does no harm before the check below refuses the body.
    const std::optional<QJsonArray> blocks = WireDocuments::objectArray(document.object().value(key("content")));
    if (!document.isObject() || !blocks)
        throw LLMError::decoding(QStringLiteral("missing content"));

    QString text;
    LLMResponse response;
    for (const QJsonValue& value : *blocks) {
        const QJsonObject block = value.toObject();
        // A block without a text "type" equals neither name and is skipped, as are block types not
        // handled here.
        const std::optional<QString> type = WireDocuments::text(block, key("type"));
        if (type == key("text")) {
            // Pieces are joined with nothing between them, "Hel" and "lo" giving "Hello". Text on
            // both sides of a tool call is joined too, so its position relative to the calls is
            // not kept.
            text += WireDocuments::text(block, key("text")).value_or(QString());
        } else if (type == key("tool_use")) {
            LLMToolCall call;
            const std::optional<QString> id = WireDocuments::text(block, key("id"));
            // A later tool result is matched to its call by id, so a call that came without one is
            // given a new one.
            call.id = id ? *id : WireClient::newCallID();
            call.name = WireDocuments::text(block, key("name")).value_or(QString());
            const QJsonValue input = block.value(key("input"));
            // Only a missing input is replaced by an empty object; a value that is present, null
            // included, is passed on as it came.
            call.argumentsJSON = WireDocuments::compactText(input.isUndefined() ? QJsonValue(QJsonObject()) : input);
            response.toolCalls.append(call);
        }
    }
    if (!text.isEmpty())
        response.content = text;

    const QJsonValue usage = document.object().value(key("usage"));
    const auto input = WireClient::integerValue(usage.toObject().value(key("input_tokens")));
    const auto output = WireClient::integerValue(usage.toObject().value(key("output_tokens")));
    // Both counts are required: with input 12 and no output count, usage is left unset instead of
    // half filled.
    if (usage.isObject() && input && output)
        response.usage = TokenUsage{*input, *output};

    // A cut reply is not thrown away: the text and calls read so far are returned, with the error
    // type marking the cut.
    if (WireDocuments::text(document.object(), key("stop_reason")) == key("max_tokens"))
        response.errorType = LLMResponseErrorType::OutputLimitReached;
    return response;
}

// ---- calls

QCoro::Task<LLMResponse> AnthropicProvider::complete(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model)
{
    // The coroutine is static and takes the provider by value, so the copy lives in the
    // coroutine's frame. A member coroutine would hold only a pointer, which could dangle if the
    // provider went away while the call was suspended.
    return runComplete(*this, std::move(messages), std::move(tools), std::move(model));
}

QCoro::Task<LLMResponse> AnthropicProvider::stream(QList<LLMMessage> messages, QList<ToolSpec> tools, QString model,
                                                   ActivityHandler onActivity, TextHandler onText)
{
    return runStream(*this, std::move(messages), std::move(tools), std::move(model), std::move(onActivity),
                     std::move(onText));
}

QCoro::Task<LLMResponse> AnthropicProvider::runComplete(AnthropicProvider self, QList<LLMMessage> messages,
                                                        QList<ToolSpec> tools, QString model)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.id());
    // Thrown before any request is built. Being inside the coroutine, it reaches the caller when
    // the task is awaited.
    if (!auth)
        throw LLMError::noKey(self.displayName());
    const QByteArray body = compact(requestDocument(messages, tools, model, false));
    const WireClient::Reply reply = co_await WireClient::send(
        WireClient::chatRequest(self.m_endpoint, authHeaders(auth->apiKey)), QByteArrayLiteral("POST"), body);
    co_return parse(WireDocuments::successBody(reply));
}

QCoro::Task<LLMResponse> AnthropicProvider::runStream(AnthropicProvider self, QList<LLMMessage> messages,
                                                      QList<ToolSpec> tools, QString model, ActivityHandler onActivity,
                                                      TextHandler onText)
{
    const std::optional<ResolvedAuth> auth = co_await ProviderCredentials::resolve(self.id());
    if (!auth)
        throw LLMError::noKey(self.displayName());
    const QByteArray body = compact(requestDocument(messages, tools, model, true));
    // The parser lives in this coroutine's frame, so it outlasts the await that feeds it. The
    // handler is copied into it, not moved, because the client is given the same one below.
    AnthropicStreamParser parser(onActivity, onText);
    co_await WireClient::stream(WireClient::chatRequest(self.m_endpoint, authHeaders(auth->apiKey)), body, parser,
                                onActivity);
    // Valid only after the await: token counts and tool arguments may still be arriving until the
    // stream ends.
    co_return parser.finish();
}
