#pragma once

#include "chat/TokenUsage.h"
#include "chat/providers/EventText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

// Where a payload's free values lie: every text and plain count the handler does not read, and
// the ones it passes on (the reply text, the two token counts). A payload that differs from one
// read only by what those places hold means the same, but for what is passed on.
struct PayloadHoles {
    enum class Kind {
        Text,            // a text nobody reads
        ReplyText,       // the reply text
        Count,           // a plain count nobody reads
        PromptCount,     // the usage's prompt count
        CompletionCount, // the usage's completion count
    };
    struct Hole {
        qsizetype start = 0; // a text's first byte, or a count's first digit
        qsizetype end = 0;   // a text's closing quote, or the byte after a count
        Kind kind = Kind::Text;
    };
    static constexpr int capacity = 24;
    std::array<Hole, capacity> at;
    int count = 0;
    bool usable = false; // the payload has no escape anywhere, and every free value fit
    // Which passed-on values the payload has (each once at most).
    bool has(Kind kind) const;
};

// A count every reader reads as the same exact value: digits only, no sign, no leading zero, at
// most this many.
constexpr qsizetype maxPlainCountDigits = 15;

// The number of digits of the plain count `text` starts with, its value in `value`; 0 when it
// starts with none (no digit, a leading zero, too many digits).
inline qsizetype plainCountLength(std::string_view text, qint64& value)
{
    const auto size = qsizetype(text.size());
    qsizetype digits = 0;
    value = 0;
    while (digits < size && digits <= maxPlainCountDigits && text[size_t(digits)] >= '0' && text[size_t(digits)] <= '9') {
        value = value * 10 + (text[size_t(digits)] - '0');
        ++digits;
    }
    if (digits == 0 || digits > maxPlainCountDigits || (digits > 1 && text.front() == '0'))
        return 0;
    return digits;
}

// What a payload with a remembered shape holds where the shape passes values on.
struct ShapeValues {
    // A view into the payload, or, for a text with escapes, into the shape's reading of it (valid
    // until the shape matches again); empty when the shape has none.
    QByteArrayView replyText;
    std::optional<qint64> promptCount;
    std::optional<qint64> completionCount;
};

// The last payload a stream's parser read in full, and its free values. Providers send most events
// of a reply in one form, byte for byte, but for the reply text, the running token counts and a few
// values nobody reads (ids, padding, totals): a payload that is this one with other plain texts (no
// control character, valid UTF-8, no escape but the short ones every reader reads alike, such as
// "\n" and "\"") and other plain counts (see plainCountLength()) in those places is
// read as this one was, with its own values, by comparing bytes instead of parsing. A text's bounds
// are its quotes and a count's the bytes around it, so nothing else can differ.
class PayloadShape {
public:
    void remember(QByteArrayView payload, const PayloadHoles& holes);
    // Whether `payload` has this shape; if so, what it holds where values are passed on.
    bool matches(QByteArrayView payload, ShapeValues& values) const;

private:
    QByteArray m_payload; // empty: nothing remembered
    PayloadHoles m_holes;
    mutable QByteArray m_unescaped; // the last reply text with escapes, as read
};

// A usage read from a payload with a remembered shape: the remembered one with the payload's own
// counts where the shape passes them on.
inline void placeCounts(std::optional<TokenUsage>& usage, const ShapeValues& values)
{
    if (!usage)
        return; // the remembered payload had no usage of both counts; neither has this one
    if (values.promptCount)
        usage->promptTokens = *values.promptCount;
    if (values.completionCount)
        usage->completionTokens = *values.completionCount;
}

// The reply text of a payload with a remembered shape.
inline EventText replyText(const ShapeValues& values)
{
    return EventText::utf8(std::string_view(values.replyText.data(), size_t(values.replyText.size())));
}

// A parser's remembered shape and the event its payload was read as; `Place` puts a matching
// payload's passed-on values into that event, where it is: no copy of the event is made per payload.
//
// The event is lent to the handler for the length of one handling. A handler calls out (callbacks)
// and a callback could make this parser read again before the handling is over; while the event
// is lent, a payload is not read like it (it is read in full instead) and no new one is
// remembered, so the event the first handling holds never changes under it.
template <typename Event, void (*Place)(Event&, const ShapeValues&)>
class ShapedEvent {
public:
    // Handles `payload` with `handle(const Event&)` when it has the remembered shape; false when
    // it has not (or the event is lent), having done nothing.
    template <typename Handle>
    bool handleLike(QByteArrayView payload, Handle&& handle)
    {
        if (m_lent)
            return false;
        ShapeValues values;
        if (!m_shape.matches(payload, values))
            return false;
        Place(m_event, values);
        m_lent = true;
        const Lending lending{m_lent};
        handle(std::as_const(m_event));
        return true;
    }

    void remember(QByteArrayView payload, const PayloadHoles& holes, const Event& event)
    {
        if (m_lent)
            return;
        m_shape.remember(payload, holes);
        m_event = event;
    }

private:
    struct Lending {
        bool& lent;
        ~Lending() { lent = false; } // also when the handling throws
    };

    PayloadShape m_shape;
    Event m_event;
    bool m_lent = false;
};
