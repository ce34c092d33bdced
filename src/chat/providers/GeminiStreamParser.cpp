/*
 * Gathers the events of a Gemini stream into one LLMResponse and reports progress on the way. An
 * event comes in as a QJsonObject, read by eventFrom, or as raw bytes, which handleFast matches
 * against a remembered event or has FastEventReader read. Both ways end in apply, so they treat
 * text, calls, usage and the end of the turn alike. finish() only reads the gathered state and
 * belongs after the last event.
 */
#include "chat/providers/GeminiStreamParser.h"

#include "chat/providers/FastEventReader.h"
#include "chat/providers/WireClient.h"
#include "chat/providers/WireDocuments.h"

#include <QJsonArray>

namespace {
using WireDocuments::key;

// The camel-case member wins when a part carries both spellings.
std::optional<QString> signatureOf(const QJsonObject& part)
{
    if (std::optional<QString> signature = WireDocuments::text(part, key("thoughtSignature")))
        return signature;
    return WireDocuments::text(part, key("thought_signature"));
}

std::optional<LLMToolCall> toolCallOf(const QJsonObject& part)
{
    const QJsonValue function = part.value(key("functionCall"));
    // toObject() gives an empty object for a value of another kind, so the name can be looked up
    // before the kind is checked. A call without a name is dropped.
    const std::optional<QString> name = WireDocuments::text(function.toObject(), key("name"));
    if (!function.isObject() || !name)
        return std::nullopt;
    const QJsonObject fields = function.toObject();
    const std::optional<QString> id = WireDocuments::text(fields, key("id"));
    LLMToolCall call;
    // A tool result refers to its call by id, so a call that arrives without one gets a fresh id
    // here.
    call.id = id ? *id : WireClient::newCallID();
    call.name = *name;
    // Missing arguments, or ones that are not an object, become an empty object.
    call.argumentsJSON = WireDocuments::compactText(fields.value(key("args")).toObject());
    call.thoughtSignature = signatureOf(part);
    return call;
}
}

GeminiStreamParser::GeminiStreamParser(ActivityHandler onActivity, TextHandler onText)
    : SseStreamParser(true), m_onActivity(std::move(onActivity)), m_onText(std::move(onText))
{
}

// Adds up two running counts kept by handlePart, both in UTF-8 bytes, so asking for the size does
// not measure the text again.
qint64 GeminiStreamParser::bufferedBytes() const { return m_textBytes + m_argumentBytes; }

GeminiStreamParser::Event GeminiStreamParser::eventFrom(const QJsonObject& object)
{
    Event event;
    const std::optional<QJsonArray> candidates = WireDocuments::objectArray(object.value(key("candidates")));
    if (candidates && !candidates->isEmpty()) {
        event.hasCandidate = true;
        // Only the first candidate is read.
        const QJsonObject candidate = candidates->first().toObject();
        const QJsonValue parts = candidate.value(key("content")).toObject().value(key("parts"));
        for (const QJsonValue& value : WireDocuments::objectArray(parts).value_or(QJsonArray())) {
            const QJsonObject fields = value.toObject();
            Event::Part part;
            // Only the JSON value true marks a thought; the string "true" or the number 1 leaves
            // the part as normal text.
            part.thought = fields.value(key("thought")) == QJsonValue(true);
            part.text = eventText(WireDocuments::text(fields, key("text")));
            part.signature = eventText(signatureOf(fields));
            part.call = toolCallOf(fields);
            event.parts.append(std::move(part));
        }
        event.finishReason = WireDocuments::text(candidate, key("finishReason"));
    }

    const QJsonValue usage = object.value(key("usageMetadata"));
    const auto prompt = WireClient::integerValue(usage.toObject().value(key("promptTokenCount")));
    const auto completion = WireClient::integerValue(usage.toObject().value(key("candidatesTokenCount")));
    // Usage is set only when both counts are there, so an event with one of them does not replace
    // earlier figures with half a pair.
    if (usage.isObject() && prompt && completion)
        event.usage = TokenUsage{*prompt, *completion};
    event.promptBlocked =
        WireDocuments::text(object.value(key("promptFeedback")).toObject(), key("blockReason")).has_value();
    return event;
}

void GeminiStreamParser::handleEvent(const QJsonObject& event) { apply(eventFrom(event)); }

void GeminiStreamParser::placeValues(Event& event, const ShapeValues& values)
{
    // first() needs a part to exist. It does, because handleFast remembers only events of exactly
    // one text part.
    event.parts.first().text = replyText(values);
    placeCounts(event.usage, values);
}

SseStreamParser::FastRead GeminiStreamParser::handleFast(QByteArrayView payload, qsizetype readableAfter)
{
    // Tried first, because consecutive text events tend to differ only in their text and counts,
    // the values placeValues fills in.
    if (m_lastText.handleLike(payload, [this](const Event& like) { apply(like); }))
        return FastRead::Read;
    Event event;
    FastEventReader::Holes holes;
    const FastRead read = FastEventReader::gemini(payload, event, readableAfter, &holes);
    // Nothing has reached apply yet, so the same payload can be read another way without its text
    // being added twice.
    if (read != FastRead::Read)
        return read;
    // Only an event of one text part is worth remembering: a signature would have to be kept, and
    // the events that carry one are seldom alike.
    if (holes.usable && holes.has(PayloadHoles::Kind::ReplyText) && event.hasCandidate && event.parts.size() == 1
        && event.parts.first().text && !event.parts.first().signature && !event.parts.first().call
        && !event.parts.first().thought && !event.promptBlocked)
        m_lastText.remember(payload, holes, event);
    // A part's texts are read after the reports on the parts before it.
    if (event.parts.size() > 1) {
        // The reports on one part could otherwise run before a later part's bytes are used. An
        // event of one part skips this, as handlePart is done with its texts before it reports.
        for (Event::Part& part : event.parts) {
            if (part.text)
                part.text->keep();
            if (part.signature)
                part.signature->keep();
        }
    }
    apply(event);
    return read;
}

void GeminiStreamParser::apply(const Event& event)
{
    if (event.hasCandidate) {
        for (const Event::Part& part : event.parts)
            handlePart(part);
        // An absent reason compares unequal. This one also counts as a finish below, and the parts
        // were handled first, so the text of the cut event is still included.
        if (event.finishReason == key("MAX_TOKENS"))
            m_outputCut = true;
        if (event.finishReason && !event.finishReason->isEmpty())
            markFinished();
    }
    // Later counts replace earlier ones and are not added: 10 and 5 followed by 10 and 12 leave 10
    // and 12.
    if (event.usage)
        m_usage = event.usage;
    // A refused prompt is answered by one event naming the reason and no candidate at all.
    if (event.promptBlocked)
        markFinished();
}

void GeminiStreamParser::handlePart(const Event::Part& part)
{
    // Before any report: the signature's bytes need not outlive a callback.
    if (!part.call && !part.thought && part.signature) {
        // A turn's signature may arrive on a part of its own, with empty text, after the last piece.
        m_signature = *part.signature;
        // finish() reads the signature long after this event's payload, so the stored one must
        // hold its own bytes. A later signature replaces it.
        m_signature->keep();
    }

    if (part.thought) {
        // Thought text is only reported as activity and never joins the answer; an empty thought
        // is not reported.
        if (part.text && !part.text->isEmpty() && m_onActivity)
            m_onActivity(LLMStreamActivity::Reasoning);
    } else if (part.text) {
        // Appended before the report, because the handler gets the whole text so far: pieces "Hel"
        // and "lo" are reported as "Hel" and then "Hello".
        part.text->appendTo(m_text);
        m_textBytes += part.text->utf8Length();
        if (m_onText)
            m_onText(m_text);
    }

    if (part.call) {
        if (m_onActivity)
            m_onActivity(LLMStreamActivity::ToolCall);
        m_argumentBytes += WireClient::utf8Length(part.call->argumentsJSON);
        m_toolCalls.append(*part.call);
    }
}

LLMResponse GeminiStreamParser::finish() const
{
    LLMResponse response;
    // Without any text the content stays unset, so a reply of tool calls alone does not carry an
    // empty string.
    if (!m_text.isEmpty())
        response.content = m_text;
    response.toolCalls = m_toolCalls;
    response.usage = m_usage;
    if (m_signature)
        response.thoughtSignature = m_signature->toString();
    // The error type is set beside the content, so the text received before the limit is still
    // returned.
    if (m_outputCut)
        response.errorType = LLMResponseErrorType::OutputLimitReached;
    return response;
}
