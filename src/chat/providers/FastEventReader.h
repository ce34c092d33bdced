#pragma once

#include "chat/providers/AnthropicStreamParser.h"
#include "chat/providers/GeminiStreamParser.h"
#include "chat/providers/OpenAIStreamParser.h"

#include "chat/providers/PayloadShape.h"

#include <QByteArrayView>

// Reads the event payloads of the three streamed clients with simdjson's on-demand API: the
// payload is read where it is when `readableAfter` allows simdjson's padding (it reads up to 64
// bytes past the end), else copied into one padded buffer reused for every event; only the members
// each handler uses are turned into Qt values.
//
// It answers Fallback, having filled nothing the caller uses, for every payload whose reading it
// cannot vouch for: anything simdjson rejects (lone surrogate escapes, "\x", raw control
// characters, invalid UTF-8), any value Qt's reader might read differently (a number that is not
// a plain decimal of at most 15 digits, a member given twice, nesting deeper than 32, a text a
// handler reads that starts with a byte-order mark), a payload that is not an object starting at
// its first byte, one over 256 KiB, and an Anthropic "error" event, whose handling is Qt's. Every value it does not use is still checked, since
// QJsonDocument refuses a whole payload for one bad value. A Gemini function call's arguments,
// which the client writes back as compact JSON, are read by Qt from their own bytes.
class FastEventReader {
public:
    FastEventReader() = delete;

    using FastRead = SseStreamParser::FastRead;

    static constexpr qsizetype maxPayloadBytes = 256 * 1024;
    static constexpr int maxDepth = 32;

    // Where a payload's free texts lie (see PayloadShape).
    using Holes = PayloadHoles;

    // `holes`, when given, is filled as the payload is read.
    static FastRead openAI(QByteArrayView payload, OpenAIStreamParser::Chunk& chunk, qsizetype readableAfter = 0,
                           Holes* holes = nullptr);
    static FastRead anthropic(QByteArrayView payload, AnthropicStreamParser::Event& event, qsizetype readableAfter = 0,
                              Holes* holes = nullptr);
    static FastRead gemini(QByteArrayView payload, GeminiStreamParser::Event& event, qsizetype readableAfter = 0,
                           Holes* holes = nullptr);

    // The simdjson kernel the reader runs in ("haswell", "westmere", "fallback", ...): the one
    // simdjson chose for this CPU at run time, for every CPU the program runs on.
    static const char* kernelName();
};

