#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <optional>
#include <string_view>

// A text member of one streamed event as its handler gets it: the UTF-8 bytes where the fast
// reader found them, or the QString Qt's reader made. A reply's text grows by one piece per
// event, many thousand times a reply: appending the bytes decodes them straight into the reply,
// with no string made for the piece.
//
// The fast reader's bytes are only valid until it reads another payload on this thread, which a
// callback made while the event is handled could cause: a handler that still needs a text after
// calling out keeps it first (keep()).
class EventText {
public:
    EventText() = default;
    explicit EventText(QString text) : m_text(std::move(text)), m_form(Form::Qt) {}

    // Bytes the caller has checked to be valid UTF-8; see above for how long they may be read.
    static EventText utf8(std::string_view bytes)
    {
        EventText text;
        text.m_view = QByteArrayView(bytes.data(), qsizetype(bytes.size()));
        return text;
    }

    bool isEmpty() const { return m_form == Form::Qt ? m_text.isEmpty() : utf8Bytes().isEmpty(); }
    // How many bytes the text takes as UTF-8.
    qint64 utf8Length() const;
    QString toString() const;
    void appendTo(QString& text) const;
    // Whether the text is `name`, which is ASCII.
    bool operator==(QLatin1StringView name) const;

    // Makes the text independent of the reader's bytes.
    void keep();

private:
    enum class Form {
        Read, // UTF-8 bytes where the reader holds them
        Kept, // UTF-8 bytes of its own
        Qt,   // a QString
    };

    QByteArrayView utf8Bytes() const { return m_form == Form::Kept ? QByteArrayView(m_kept) : m_view; }

    QByteArrayView m_view;
    QByteArray m_kept;
    QString m_text;
    Form m_form = Form::Read;
};

// Qt's reading of a text member, when it is one.
inline std::optional<EventText> eventText(const std::optional<QString>& text)
{
    return text ? std::optional<EventText>(EventText(*text)) : std::nullopt;
}
