#include "chat/providers/EventText.h"

#include "chat/providers/WireClient.h"

#include <QStringDecoder>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

qint64 EventText::utf8Length() const
{
    // Valid UTF-8 counts itself.
    return m_form == Form::Qt ? WireClient::utf8Length(m_text) : qint64(utf8Bytes().size());
}

QString EventText::toString() const
{
    return m_form == Form::Qt ? m_text : QString::fromUtf8(utf8Bytes());
}

void EventText::appendTo(QString& text) const
{
    if (m_form == Form::Qt) {
        text += m_text;
        return;
    }
    const QByteArrayView bytes = utf8Bytes();
    if (bytes.isEmpty())
        return;
    // UTF-8 never has more UTF-16 units than bytes: decode into that much room at the end (the
    // string grows as append() would grow it), then drop what the decoding did not fill. Most
    // pieces are a few ASCII characters, widened here without the decoder's set-up. A byte-order
    // mark is dropped only as the piece's first character, as QString::fromUtf8 (and Qt's JSON
    // reader) drop it.
    const qsizetype before = text.size();
    text.resize(before + bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data()) + before;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype ascii = 0;
#if defined(__SSE2__)
    for (; size - ascii >= 16; ascii += 16) { // sixteen bytes at a time while they are ASCII
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + ascii));
        if (_mm_movemask_epi8(sixteen))
            break;
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ascii), _mm_unpacklo_epi8(sixteen, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ascii + 8), _mm_unpackhi_epi8(sixteen, zero));
    }
#endif
    for (; size - ascii >= 8; ascii += 8) { // eight bytes at a time while they are ASCII
        quint64 eight = 0;
        std::memcpy(&eight, in + ascii, 8);
        if (eight & 0x8080808080808080ULL)
            break;
        for (int i = 0; i < 8; ++i)
            out[ascii + i] = char16_t(in[ascii + i]);
    }
    for (; ascii < size && in[ascii] < 0x80; ++ascii)
        out[ascii] = in[ascii];
    if (ascii == size)
        return;
    const QStringDecoder::Flags flags = ascii == 0
        ? QStringDecoder::Flag::Stateless
        : QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder(QStringDecoder::Utf8, flags);
    const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out + ascii), bytes.sliced(ascii));
    text.resize(end - text.constData());
}

bool EventText::operator==(QLatin1StringView name) const
{
    return m_form == Form::Qt ? m_text == name : utf8Bytes() == QByteArrayView(name.data(), name.size());
}

void EventText::keep()
{
    if (m_form != Form::Read)
        return;
    m_kept = m_view.toByteArray();
    m_view = {};
    m_form = Form::Kept;
}
