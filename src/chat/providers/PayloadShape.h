#pragma once

#include "chat/providers/EventText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>
#include <string_view>

// Where a payload's free texts lie: every text value the handler does not read, and the one it
// passes on as reply text (the slot). A payload that differs from one read only by what those
// texts hold means the same, but for the reply text.
struct PayloadHoles {
    struct Hole {
        qsizetype start = 0; // the text's first byte
        qsizetype end = 0;   // its closing quote
    };
    static constexpr int capacity = 24;
    std::array<Hole, capacity> at;
    int count = 0;
    int slot = -1;       // the hole holding the reply text; -1: none
    bool usable = false; // the payload has no escape anywhere, and every free text fit
};

// The last payload a stream's parser read in full, and its free texts. Providers send most events
// of a reply in one form, byte for byte, but for the reply text and a few texts nobody reads (ids,
// padding): a payload that is this one with other plain texts (no escape, no control character,
// valid UTF-8) in those places is read as this one was, with its own reply text, by comparing
// bytes instead of parsing. The texts' bounds are its quotes, so nothing else can differ.
class PayloadShape {
public:
    void remember(QByteArrayView payload, const PayloadHoles& holes);
    // Whether `payload` has this shape; if so, `slotText` is what it holds in the slot (empty
    // when the shape has none), as a view into `payload`.
    bool matches(QByteArrayView payload, QByteArrayView& slotText) const;

private:
    QByteArray m_payload; // empty: nothing remembered
    PayloadHoles m_holes;
};

// A parser's remembered shape and what its payload meant but for the reply text, which the event
// holds in its member `Text`.
template <typename Event, auto Text>
class ShapedEvent {
public:
    // What `payload` means when it has the remembered shape.
    std::optional<Event> readLike(QByteArrayView payload) const
    {
        QByteArrayView text;
        if (!m_shape.matches(payload, text))
            return std::nullopt;
        std::optional<Event> event = m_event;
        event.value().*Text = EventText::utf8(std::string_view(text.data(), size_t(text.size())));
        return event;
    }

    void remember(QByteArrayView payload, const PayloadHoles& holes, const Event& event)
    {
        m_shape.remember(payload, holes);
        m_event = event;
        m_event.*Text = {};
    }

private:
    PayloadShape m_shape;
    Event m_event;
};
