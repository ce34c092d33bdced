// The fast reader's body, compiled once per simdjson kernel: each FastEventKernel*.cpp includes
// it after simdjson.h, inside its own target region, so `simdjson::ondemand` here is that kernel's
// on-demand front end. Everything is in an anonymous namespace (each kernel has its own copy); the
// including file publishes kernelOpenAI(), kernelAnthropic() and kernelGemini() in its table.
// Deliberately without an include guard or includes: see FastEventKernel.h.

namespace {
namespace od = simdjson::ondemand;
using FastRead = FastEventReader::FastRead;
using Key = std::string_view;

// One parser and one padded buffer per thread, reused for every event: no allocation once they
// have grown to the largest payload seen. (The constructor is written out: one the compiler
// declares is not inside the kernel's target region, and cannot call its parser's.)
struct Buffers {
    Buffers() {}
    od::parser parser;
    std::vector<char> bytes;
};

Buffers& buffers()
{
    thread_local Buffers kept;
    return kept;
}

// Whether the payload being read has a backslash anywhere: when it has none, no text in it has an
// escape to check, and one look over the payload replaces a look over each of its texts.
thread_local bool payloadHasEscapes = true;

// Where the payload being read notes its free values (FastEventReader::Holes), and the bytes that
// simdjson iterates, which their offsets count from; none when the caller did not ask.
thread_local FastEventReader::Holes* holesNoted = nullptr;
thread_local const char* holesBase = nullptr;

using HoleKind = PayloadHoles::Kind;

// Notes a free value running from `start` to `end` (see PayloadHoles::Hole); a value passed on is
// noted once at most, else the payload's holes are not used.
void noteHole(const char* start, const char* end, HoleKind kind)
{
    FastEventReader::Holes* holes = holesNoted;
    if (!holes || !holes->usable)
        return;
    if (holes->count == FastEventReader::Holes::capacity
        || (kind != HoleKind::Text && kind != HoleKind::Count && holes->has(kind))) {
        holes->usable = false;
        return;
    }
    holes->at[size_t(holes->count++)] = {qsizetype(start - holesBase), qsizetype(end - holesBase), kind};
}

// Whether `token` is all one plain count, as PayloadShape reads one.
bool isPlainCount(std::string_view token)
{
    qint64 value = 0;
    const qsizetype digits = plainCountLength(token, value);
    return digits != 0 && digits == qsizetype(token.size());
}

// Notes the number whose trimmed token is `token` when it is a plain count.
void noteCount(std::string_view token, HoleKind kind)
{
    if (holesNoted && isPlainCount(token))
        noteHole(token.data(), token.data() + token.size(), kind);
}

QString qtText(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

std::string_view trimmedToken(od::value& value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    return token;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a plain decimal at the start of `token` ("-", then "0" or a digit run not
// starting with 0, then optionally "." and digits), counting its digits; 0 when there is none.
size_t plainNumberLength(std::string_view token, size_t& digits, bool& fraction)
{
    size_t at = 0;
    digits = 0;
    fraction = false;
    if (at < token.size() && token[at] == '-')
        ++at;
    if (at >= token.size() || !isDigit(token[at]))
        return 0;
    if (token[at] == '0') {
        ++at;
        ++digits;
    } else {
        for (; at < token.size() && isDigit(token[at]); ++at)
            ++digits;
    }
    if (at < token.size() && token[at] == '.') {
        const size_t point = at++;
        for (; at < token.size() && isDigit(token[at]); ++at)
            ++digits;
        if (at == point + 1)
            return 0;
        fraction = true;
    }
    return at;
}

// Numbers both readers give exactly the same double for: at most 15 digits, no exponent. Qt
// reads some others differently or not at all ("1.", ".5", "1e400"), so they go to Qt.
bool isPlainNumber(std::string_view token)
{
    size_t digits = 0;
    bool fraction = false;
    return plainNumberLength(token, digits, fraction) == token.size() && digits <= 15;
}

// A number written as a plain integer; none for any other number (Qt might still call it one,
// "5.0", so the caller falls back).
std::optional<qint64> plainInteger(std::string_view token)
{
    size_t digits = 0;
    bool fraction = false;
    if (plainNumberLength(token, digits, fraction) != token.size() || digits > 15 || fraction)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : token) {
        if (isDigit(c))
            value = value * 10 + (c - '0');
    }
    return token.front() == '-' ? -value : value;
}

std::optional<od::json_type> typeOf(od::value& value)
{
    od::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS)
        return std::nullopt;
    return type;
}

bool skip(od::value value, int depth);

// Hands every member of `value` (which must be an object) to `member(key, value)`, which reads or
// skips it and answers false to give up.
template <typename Member>
bool forEachMember(od::value& value, int depth, Member&& member)
{
    if (depth > FastEventReader::maxDepth)
        return false;
    od::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return false;
    for (auto read : object) {
        // The member is used where the iterator holds it: copies of simdjson's results cost more
        // than reading them.
        if (read.error() != simdjson::SUCCESS)
            return false;
        od::field& field = read.value_unsafe();
        const od::raw_json_string rawKey = field.key();
        // The name as written, up to its closing quote; a name with an escape in it is Qt's.
        // (Stage one has found the closing quote; names are short, so a plain loop finds it.)
        const char* name = rawKey.raw();
        const char* quote = name;
        while (*quote != '"') {
            if (*quote == '\\')
                return false;
            ++quote;
        }
        const std::string_view key(name, size_t(quote - name));
        if (!member(key, field.value()))
            return false;
    }
    return true;
}

// The same for the elements of an array.
template <typename Element>
bool forEachElement(od::value& value, int depth, Element&& element)
{
    if (depth > FastEventReader::maxDepth)
        return false;
    od::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        return false;
    for (auto item : array) {
        if (item.error() != simdjson::SUCCESS || !element(item.value_unsafe()))
            return false;
    }
    return true;
}

// Checks a value nobody reads as Qt's reader would: the whole payload is refused for one bad one.
// Every scalar is consumed, not only peeked at: simdjson checks the punctuation around a value
// fully only when the value has been consumed.
bool skipAs(od::value& value, od::json_type type, int depth);

bool skip(od::value value, int depth)
{
    const std::optional<od::json_type> type = typeOf(value);
    return type && skipAs(value, *type, depth);
}

bool skipAs(od::value& value, od::json_type type, int depth)
{
    switch (type) {
    case od::json_type::object:
        return forEachMember(value, depth, [depth](Key, od::value& member) { return skip(member, depth + 1); });
    case od::json_type::array:
        return forEachElement(value, depth, [depth](od::value& element) { return skip(element, depth + 1); });
    case od::json_type::string: {
        // Stage one has checked the bytes and the quotes; only escapes are left to check, by
        // unescaping the text (which most texts need not).
        if (payloadHasEscapes) {
            const std::string_view token = value.raw_json_token();
            if (std::memchr(token.data(), '\\', token.size())) {
                std::string_view text;
                return value.get_string().get(text) == simdjson::SUCCESS;
            }
        } else if (holesNoted) {
            // Without escapes, the first quote after the opening one closes the text.
            const std::string_view token = value.raw_json_token();
            noteHole(token.data() + 1, static_cast<const char*>(std::memchr(token.data() + 1, '"', token.size() - 1)),
                     HoleKind::Text);
        }
        od::raw_json_string raw;
        return value.get_raw_json_string().get(raw) == simdjson::SUCCESS;
    }
    case od::json_type::number: {
        double number = 0;
        const std::string_view token = trimmedToken(value);
        if (!isPlainNumber(token) || value.get_double().get(number) != simdjson::SUCCESS)
            return false;
        noteCount(token, HoleKind::Count);
        return true;
    }
    case od::json_type::boolean: {
        const std::string_view token = trimmedToken(value);
        bool flag = false;
        return (token == "true" || token == "false") && value.get_bool().get(flag) == simdjson::SUCCESS;
    }
    case od::json_type::null: {
        bool null = false;
        return trimmedToken(value) == "null" && value.is_null().get(null) == simdjson::SUCCESS && null;
    }
    }
    return false;
}

// A member read once; a second one (Qt keeps the last) goes to Qt.
bool firstTime(unsigned& seen, unsigned bit)
{
    if (seen & bit)
        return false;
    seen |= bit;
    return true;
}

// A text member: the text, or none for another type (which is still checked).
bool readText(od::value& value, int depth, std::optional<std::string_view>& text)
{
    const std::optional<od::json_type> type = typeOf(value);
    text.reset();
    if (type != od::json_type::string)
        return type && skipAs(value, *type, depth);
    std::string_view read;
    if (value.get_string().get(read) != simdjson::SUCCESS)
        return false;
    // A text that starts with a byte-order mark is Qt's to read. Qt drops one written raw, unless
    // the text holds an escape, and keeps one written as "\ufeff"; here its bytes would stay, so a
    // name compared with them ("content_block_delta", "max_tokens", "length") or a test for an
    // empty text would read otherwise.
    if (read.substr(0, 3) == "\xEF\xBB\xBF")
        return false;
    text = read;
    return true;
}

// The text the handler passes on as reply text: read as readText() reads it, and noted as the
// payload's slot (it has no escape when holes are noted, so its bytes are its text).
bool readSlotText(od::value& value, int depth, std::optional<std::string_view>& text)
{
    const std::string_view token = holesNoted && typeOf(value) == od::json_type::string ? value.raw_json_token()
                                                                                        : std::string_view();
    if (!readText(value, depth, text))
        return false;
    if (text && !token.empty())
        noteHole(token.data() + 1, token.data() + 1 + text->size(), HoleKind::ReplyText);
    return true;
}

// A member read only when it has the given type; any other is checked and skipped. False when
// the caller should give up; `matches` says whether to read it.
bool expect(od::value& value, od::json_type wanted, int depth, bool& matches)
{
    const std::optional<od::json_type> type = typeOf(value);
    matches = type == wanted;
    return matches || (type && skipAs(value, *type, depth));
}

// A member read by `read()` only when it has the given type; any other is checked and skipped.
template <typename Read>
bool readIf(od::value& value, od::json_type wanted, int depth, Read&& read)
{
    bool matches = false;
    return expect(value, wanted, depth, matches) && (!matches || read());
}

// An integer member as WireClient::integerValue() reads it, or none for another type.
bool readInteger(od::value& value, int depth, std::optional<qint64>& integer)
{
    const std::optional<od::json_type> type = typeOf(value);
    integer.reset();
    if (type != od::json_type::number)
        return type && skipAs(value, *type, depth);
    {
        integer = plainInteger(trimmedToken(value));
        int64_t read = 0;
        return integer && value.get_int64().get(read) == simdjson::SUCCESS && read == *integer;
    }
}

// A token count: read as readInteger() reads it, and noted as passed on when it is a plain count.
bool readCount(od::value& value, int depth, std::optional<qint64>& integer, HoleKind kind)
{
    const std::string_view token =
        holesNoted && typeOf(value) == od::json_type::number ? trimmedToken(value) : std::string_view();
    if (!readInteger(value, depth, integer))
        return false;
    if (integer && !token.empty())
        noteCount(token, kind);
    return true;
}

// A usage object: both counts as integers replace `usage`; anything else leaves it alone.
bool readTokenCounts(od::value& value, int depth, Key promptKey, Key completionKey, std::optional<TokenUsage>& usage)
{
    return readIf(value, od::json_type::object, depth, [&] {
        std::optional<qint64> prompt;
        std::optional<qint64> completion;
        unsigned seen = 0;
        const bool read = forEachMember(value, depth, [&](Key field, od::value& count) {
            if (field == promptKey)
                return firstTime(seen, 1) && readCount(count, depth + 1, prompt, HoleKind::PromptCount);
            if (field == completionKey)
                return firstTime(seen, 2) && readCount(count, depth + 1, completion, HoleKind::CompletionCount);
            return skip(count, depth + 1);
        });
        if (read && prompt && completion)
            usage = TokenUsage{*prompt, *completion};
        return read;
    });
}

std::optional<QString> qtText(const std::optional<std::string_view>& text)
{
    return text ? std::optional<QString>(qtText(*text)) : std::nullopt;
}

// A text the handler reads while the payload is still there (simdjson has checked its UTF-8).
std::optional<EventText> eventText(const std::optional<std::string_view>& text)
{
    return text ? std::optional<EventText>(EventText::utf8(*text)) : std::nullopt;
}

// The payload, iterated where it is when `readableAfter` covers simdjson's padding (whose bytes
// may hold anything), else from the reused padded buffer; false when it cannot even start.
bool open(QByteArrayView payload, qsizetype readableAfter, od::document& document)
{
    if (payload.isEmpty() || payload.front() != '{' || payload.size() > FastEventReader::maxPayloadBytes)
        return false;
    Buffers& kept = buffers();
    const size_t length = size_t(payload.size());
    payloadHasEscapes = std::memchr(payload.data(), '\\', length) != nullptr;
    if (holesNoted)
        holesNoted->usable = !payloadHasEscapes;
    if (readableAfter >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        holesBase = payload.data();
        return kept.parser.iterate(payload.data(), length, length + size_t(readableAfter)).get(document)
            == simdjson::SUCCESS;
    }
    if (kept.bytes.size() < length + simdjson::SIMDJSON_PADDING)
        kept.bytes.resize(std::max(length + simdjson::SIMDJSON_PADDING, 2 * kept.bytes.size()));
    std::memcpy(kept.bytes.data(), payload.data(), length);
    holesBase = kept.bytes.data();
    return kept.parser.iterate(kept.bytes.data(), length, kept.bytes.size()).get(document) == simdjson::SUCCESS;
}

// Reads the payload's top-level object with `member`, then makes sure nothing follows it; notes
// its free texts in `holes` when given.
template <typename Member>
FastRead readPayload(QByteArrayView payload, qsizetype readableAfter, FastEventReader::Holes* holes, Member&& member)
{
    if (holes)
        *holes = {};
    holesNoted = holes;
    const struct Done {
        ~Done() { holesNoted = nullptr; }
    } done;
    od::document document;
    if (!open(payload, readableAfter, document))
        return FastRead::Fallback;
    od::value root;
    if (document.get_value().get(root) != simdjson::SUCCESS)
        return FastRead::Fallback;
    if (!forEachMember(root, 1, member))
        return FastRead::Fallback;
    // Anything after the object ("{} x") makes Qt refuse the payload.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return FastRead::Fallback;
    return FastRead::Read;
}

// ---- OpenAI-compatible chunks

bool readToolPiece(od::value& value, int depth, OpenAIStreamParser::Chunk::ToolPiece& piece)
{
    unsigned seen = 0;
    return forEachMember(value, depth, [&](Key key, od::value& member) {
        std::optional<std::string_view> text;
        if (key == "index") {
            std::optional<qint64> index;
            if (!firstTime(seen, 1) || !readInteger(member, depth + 1, index))
                return false;
            piece.index = index.value_or(0);
            return true;
        }
        if (key == "id") {
            if (!firstTime(seen, 2) || !readText(member, depth + 1, text))
                return false;
            piece.id = text ? qtText(*text) : QString();
            return true;
        }
        if (key == "function") {
            return firstTime(seen, 4) && readIf(member, od::json_type::object, depth + 1, [&] {
                unsigned fieldsSeen = 0;
                return forEachMember(member, depth + 1, [&](Key field, od::value& fieldValue) {
                    std::optional<std::string_view> fieldText;
                    if (field == "name") {
                        if (!firstTime(fieldsSeen, 1) || !readText(fieldValue, depth + 2, fieldText))
                            return false;
                        piece.name = fieldText ? qtText(*fieldText) : QString();
                        return true;
                    }
                    if (field == "arguments") {
                        if (!firstTime(fieldsSeen, 2) || !readText(fieldValue, depth + 2, fieldText))
                            return false;
                        piece.arguments = fieldText ? qtText(*fieldText) : QString();
                        return true;
                    }
                    return skip(fieldValue, depth + 2);
                });
            });
        }
        return skip(member, depth + 1);
    });
}

bool readDelta(od::value& value, int depth, OpenAIStreamParser::Chunk& chunk)
{
    unsigned seen = 0;
    return forEachMember(value, depth, [&](Key key, od::value& member) {
        std::optional<std::string_view> text;
        if (key == "reasoning_content" || key == "reasoning" || key == "thinking") {
            const unsigned bit = key == "reasoning_content" ? 1 : key == "reasoning" ? 2 : 4;
            if (!firstTime(seen, bit) || !readText(member, depth + 1, text))
                return false;
            chunk.reasoning = chunk.reasoning || (text && !text->empty());
            return true;
        }
        if (key == "reasoning_details") {
            return firstTime(seen, 8) && readIf(member, od::json_type::array, depth + 1, [&] {
                return forEachElement(member, depth + 1, [&](od::value& element) {
                    chunk.reasoning = true;
                    return skip(element, depth + 2);
                });
            });
        }
        if (key == "content") {
            if (!firstTime(seen, 16) || !readSlotText(member, depth + 1, text))
                return false;
            if (text && !text->empty())
                chunk.content = EventText::utf8(*text);
            return true;
        }
        if (key == "tool_calls") {
            return firstTime(seen, 32) && readIf(member, od::json_type::array, depth + 1, [&] {
                return forEachElement(member, depth + 1, [&](od::value& element) {
                    return readIf(element, od::json_type::object, depth + 2, [&] {
                        OpenAIStreamParser::Chunk::ToolPiece piece;
                        if (!readToolPiece(element, depth + 2, piece))
                            return false;
                        chunk.toolPieces.append(std::move(piece));
                        return true;
                    });
                });
            });
        }
        return skip(member, depth + 1);
    });
}

bool readChoice(od::value& value, int depth, OpenAIStreamParser::Chunk& chunk)
{
    unsigned seen = 0;
    return forEachMember(value, depth, [&](Key key, od::value& member) {
        if (key == "finish_reason") {
            if (!firstTime(seen, 1))
                return false;
            const std::optional<od::json_type> type = typeOf(member);
            if (type == od::json_type::null)
                return skip(member, depth + 1);
            std::optional<std::string_view> text;
            if (!readText(member, depth + 1, text))
                return false;
            chunk.lengthCut = text == "length";
            chunk.finishes = !text || !text->empty(); // any value but null and ""
            return true;
        }
        if (key == "delta") {
            return firstTime(seen, 2) && readIf(member, od::json_type::object, depth + 1, [&] {
                return readDelta(member, depth + 1, chunk);
            });
        }
        return skip(member, depth + 1);
    });
}

FastRead kernelOpenAI(QByteArrayView payload, OpenAIStreamParser::Chunk& chunk, qsizetype readableAfter,
                      FastEventReader::Holes* holes)
{
    unsigned seen = 0;
    return readPayload(payload, readableAfter, holes, [&](Key key, od::value& member) {
        if (key == "usage") {
            if (!firstTime(seen, 1))
                return false;
            return readTokenCounts(member, 2, "prompt_tokens", "completion_tokens", chunk.usage);
        }
        if (key == "choices") {
            return firstTime(seen, 2) && readIf(member, od::json_type::array, 2, [&] {
                bool first = true;
                return forEachElement(member, 2, [&](od::value& element) {
                    const bool isFirst = std::exchange(first, false);
                    if (!isFirst || typeOf(element) != od::json_type::object)
                        return skip(element, 3);
                    chunk.hasChoice = true;
                    return readChoice(element, 3, chunk);
                });
            });
        }
        return skip(member, 2);
    });
}

// ---- Anthropic events

FastRead kernelAnthropic(QByteArrayView payload, AnthropicStreamParser::Event& event, qsizetype readableAfter,
                         FastEventReader::Holes* holes)
{
    unsigned seen = 0;
    std::optional<std::string_view> type;
    const FastRead read = readPayload(payload, readableAfter, holes, [&](Key key, od::value& member) {
        if (key == "type") {
            if (!firstTime(seen, 1) || !readText(member, 2, type))
                return false;
            return true;
        }
        if (key == "index")
            return firstTime(seen, 2) && readInteger(member, 2, event.index);
        if (key == "message") {
            return firstTime(seen, 4) && readIf(member, od::json_type::object, 2, [&] {
                unsigned messageSeen = 0;
                return forEachMember(member, 2, [&](Key field, od::value& usage) {
                    if (field != "usage")
                        return skip(usage, 3);
                    return firstTime(messageSeen, 1) && readIf(usage, od::json_type::object, 3, [&] {
                        unsigned usageSeen = 0;
                        return forEachMember(usage, 3, [&](Key count, od::value& tokens) {
                            if (count != "input_tokens")
                                return skip(tokens, 4);
                            return firstTime(usageSeen, 1) && readInteger(tokens, 4, event.inputTokens);
                        });
                    });
                });
            });
        }
        if (key == "content_block") {
            return firstTime(seen, 8) && readIf(member, od::json_type::object, 2, [&] {
                event.hasBlock = true;
                unsigned blockSeen = 0;
                return forEachMember(member, 2, [&](Key field, od::value& value) {
                    std::optional<std::string_view> fieldText;
                    if (field == "type") {
                        if (!firstTime(blockSeen, 1) || !readText(value, 3, fieldText))
                            return false;
                        event.blockType = fieldText ? qtText(*fieldText) : QString();
                        return true;
                    }
                    if (field == "id") {
                        if (!firstTime(blockSeen, 2) || !readText(value, 3, fieldText))
                            return false;
                        event.blockID = qtText(fieldText);
                        return true;
                    }
                    if (field == "name") {
                        if (!firstTime(blockSeen, 4) || !readText(value, 3, fieldText))
                            return false;
                        event.blockName = qtText(fieldText);
                        return true;
                    }
                    return skip(value, 3);
                });
            });
        }
        if (key == "delta") {
            return firstTime(seen, 16) && readIf(member, od::json_type::object, 2, [&] {
                event.hasDelta = true;
                unsigned deltaSeen = 0;
                return forEachMember(member, 2, [&](Key field, od::value& value) {
                    std::optional<std::string_view> fieldText;
                    std::optional<EventText>* target = nullptr;
                    unsigned bit = 0;
                    if (field == "text") {
                        target = &event.text;
                        bit = 1;
                    } else if (field == "thinking") {
                        target = &event.thinking;
                        bit = 2;
                    } else if (field == "partial_json") {
                        target = &event.partialJSON;
                        bit = 4;
                    } else if (field == "stop_reason") {
                        target = &event.stopReason;
                        bit = 8;
                    } else {
                        return skip(value, 3);
                    }
                    if (!firstTime(deltaSeen, bit))
                        return false;
                    if (!(bit == 1 ? readSlotText(value, 3, fieldText) : readText(value, 3, fieldText)))
                        return false;
                    *target = eventText(fieldText);
                    return true;
                });
            });
        }
        if (key == "usage") {
            return firstTime(seen, 32) && readIf(member, od::json_type::object, 2, [&] {
                unsigned usageSeen = 0;
                return forEachMember(member, 2, [&](Key count, od::value& tokens) {
                    if (count != "output_tokens")
                        return skip(tokens, 3);
                    return firstTime(usageSeen, 1) && readInteger(tokens, 3, event.outputTokens);
                });
            });
        }
        if (key == "error")
            return false; // a failed stream: rare, and its handling is Qt's
        return skip(member, 2);
    });
    if (read != FastRead::Read || type == "error")
        return FastRead::Fallback;
    if (type)
        event.type = AnthropicStreamParser::typeNamed(QByteArrayView(type->data(), qsizetype(type->size())));
    return FastRead::Read;
}

// ---- Gemini events

struct FunctionCall {
    std::optional<std::string_view> name;
    std::optional<std::string_view> id;
    QJsonObject arguments; // empty when "args" is absent or not an object
};

// How deep a value nests, up to `limit` (then `limit` + 1).
int depthOf(const QJsonValue& value, int limit)
{
    if (limit < 0)
        return 1;
    int deepest = 0;
    if (value.isObject()) {
        for (const QJsonValue& member : value.toObject())
            deepest = std::max(deepest, depthOf(member, limit - 1));
        return deepest + 1;
    }
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            deepest = std::max(deepest, depthOf(element, limit - 1));
        return deepest + 1;
    }
    return 0;
}

// A function call's "args" are rewritten as compact JSON, exactly as Qt writes them: Qt reads
// them from their own bytes, which it reads as it would inside the whole payload.
bool readFunctionCall(od::value& value, int depth, FunctionCall& function)
{
    unsigned seen = 0;
    return forEachMember(value, depth, [&](Key key, od::value& member) {
        if (key == "name")
            return firstTime(seen, 1) && readText(member, depth + 1, function.name);
        if (key == "id")
            return firstTime(seen, 2) && readText(member, depth + 1, function.id);
        if (key != "args")
            return skip(member, depth + 1);
        return firstTime(seen, 4) && readIf(member, od::json_type::object, depth + 1, [&] {
            od::object object;
            std::string_view raw;
            if (member.get_object().get(object) != simdjson::SUCCESS || object.raw_json().get(raw) != simdjson::SUCCESS)
                return false;
            QJsonParseError error;
            const QJsonDocument arguments =
                QJsonDocument::fromJson(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())), &error);
            if (error.error != QJsonParseError::NoError || !arguments.isObject())
                return false;
            function.arguments = arguments.object();
            return depthOf(function.arguments, FastEventReader::maxDepth) + depth <= FastEventReader::maxDepth;
        });
    });
}

bool readPart(od::value& value, int depth, GeminiStreamParser::Event::Part& part)
{
    unsigned seen = 0;
    std::optional<std::string_view> camelSignature;
    std::optional<std::string_view> snakeSignature;
    bool hasFunction = false;
    FunctionCall function;
    const bool read = forEachMember(value, depth, [&](Key key, od::value& member) {
        if (key == "thought") {
            return firstTime(seen, 1) && readIf(member, od::json_type::boolean, depth + 1, [&] {
                const std::string_view token = trimmedToken(member);
                bool flag = false;
                if ((token != "true" && token != "false") || member.get_bool().get(flag) != simdjson::SUCCESS)
                    return false;
                part.thought = flag;
                return true;
            });
        }
        if (key == "text") {
            std::optional<std::string_view> text;
            if (!firstTime(seen, 2) || !readSlotText(member, depth + 1, text))
                return false;
            part.text = eventText(text);
            return true;
        }
        if (key == "thoughtSignature")
            return firstTime(seen, 4) && readText(member, depth + 1, camelSignature);
        if (key == "thought_signature")
            return firstTime(seen, 8) && readText(member, depth + 1, snakeSignature);
        if (key == "functionCall") {
            return firstTime(seen, 16) && readIf(member, od::json_type::object, depth + 1, [&] {
                hasFunction = true;
                return readFunctionCall(member, depth + 1, function);
            });
        }
        return skip(member, depth + 1);
    });
    const std::optional<std::string_view> signature = camelSignature ? camelSignature : snakeSignature;
    part.signature = eventText(signature);
    if (read && hasFunction && function.name) {
        LLMToolCall call;
        call.id = function.id ? qtText(*function.id) : WireClient::newCallID();
        call.name = qtText(*function.name);
        call.argumentsJSON = WireDocuments::compactText(function.arguments);
        call.thoughtSignature = qtText(signature);
        part.call = std::move(call);
    }
    return read;
}

// The first candidate's parts (none unless every part is an object) and its finish reason.
bool readCandidate(od::value& value, int depth, GeminiStreamParser::Event& event)
{
    unsigned seen = 0;
    return forEachMember(value, depth, [&](Key key, od::value& member) {
        if (key == "finishReason") {
            std::optional<std::string_view> text;
            if (!firstTime(seen, 1) || !readText(member, depth + 1, text))
                return false;
            event.finishReason = qtText(text);
            return true;
        }
        if (key != "content")
            return skip(member, depth + 1);
        return firstTime(seen, 2) && readIf(member, od::json_type::object, depth + 1, [&] {
            unsigned contentSeen = 0;
            return forEachMember(member, depth + 1, [&](Key field, od::value& parts) {
                if (field != "parts")
                    return skip(parts, depth + 2);
                return firstTime(contentSeen, 1) && readIf(parts, od::json_type::array, depth + 2, [&] {
                    bool allObjects = true;
                    QList<GeminiStreamParser::Event::Part> read;
                    const bool ok = forEachElement(parts, depth + 2, [&](od::value& element) {
                        if (typeOf(element) != od::json_type::object) {
                            allObjects = false;
                            return skip(element, depth + 3);
                        }
                        GeminiStreamParser::Event::Part part;
                        if (!readPart(element, depth + 3, part))
                            return false;
                        read.append(std::move(part));
                        return true;
                    });
                    if (ok && allObjects)
                        event.parts = std::move(read);
                    return ok;
                });
            });
        });
    });
}

FastRead kernelGemini(QByteArrayView payload, GeminiStreamParser::Event& event, qsizetype readableAfter,
                      FastEventReader::Holes* holes)
{
    unsigned seen = 0;
    return readPayload(payload, readableAfter, holes, [&](Key key, od::value& member) {
        if (key == "candidates") {
            return firstTime(seen, 1) && readIf(member, od::json_type::array, 2, [&] {
                bool allObjects = true;
                bool first = true;
                GeminiStreamParser::Event candidate;
                const bool read = forEachElement(member, 2, [&](od::value& element) {
                    const bool isFirst = std::exchange(first, false);
                    if (typeOf(element) != od::json_type::object) {
                        allObjects = false;
                        return skip(element, 3);
                    }
                    return isFirst ? readCandidate(element, 3, candidate) : skip(element, 3);
                });
                if (read && allObjects && !first) {
                    event.hasCandidate = true;
                    event.parts = std::move(candidate.parts);
                    event.finishReason = std::move(candidate.finishReason);
                }
                return read;
            });
        }
        if (key == "usageMetadata") {
            if (!firstTime(seen, 2))
                return false;
            return readTokenCounts(member, 2, "promptTokenCount", "candidatesTokenCount", event.usage);
        }
        if (key == "promptFeedback") {
            return firstTime(seen, 4) && readIf(member, od::json_type::object, 2, [&] {
                unsigned feedbackSeen = 0;
                return forEachMember(member, 2, [&](Key field, od::value& reason) {
                    if (field != "blockReason")
                        return skip(reason, 3);
                    std::optional<std::string_view> text;
                    if (!firstTime(feedbackSeen, 1) || !readText(reason, 3, text))
                        return false;
                    event.promptBlocked = text.has_value();
                    return true;
                });
            });
        }
        return skip(member, 2);
    });
}
} // namespace
