#pragma once

#include "platform/AudioInput.h"

#include <QFile>
#include <QtEndian>
#include <vector>

// The recorded speech the recogniser is tested and measured on: a few seconds of synthesised US
// English, 16-bit PCM in a WAV file, in tests/support/fixtures/speech.
namespace SpeechFixture {

inline QString path(const char* name)
{
    return QStringLiteral(QUORSPAN_SOURCE_DIR "/tests/support/fixtures/speech/") + QLatin1String(name);
}

// The whole recording as one buffer in its own format; an empty buffer when the file is not a
// 16-bit PCM WAV.
inline AudioBuffer read(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    AudioBuffer buffer;
    int bits = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char* body = bytes.constData() + at + 8;
        if (at + 8 + size > bytes.size())
            return {};
        if (id == "fmt ") {
            if (qFromLittleEndian<quint16>(body) != 1)
                return {};
            buffer.format.channels = qFromLittleEndian<quint16>(body + 2);
            buffer.format.sampleRate = qFromLittleEndian<quint32>(body + 4);
            bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && bits == 16) {
            buffer.samples.reserve(size_t(size / 2));
            for (qsizetype i = 0; i + 1 < size; i += 2)
                buffer.samples.push_back(float(qFromLittleEndian<qint16>(body + i)) / 32768.0f);
        }
        at += 8 + size + (size & 1);
    }
    return bits == 16 ? buffer : AudioBuffer{};
}

// The recording cut into buffers of `frames` frames, as a tap delivers it (the last one shorter).
inline std::vector<AudioBuffer> split(const AudioBuffer& whole, int frames)
{
    std::vector<AudioBuffer> parts;
    const size_t step = size_t(frames) * size_t(whole.format.channels);
    for (size_t at = 0; at < whole.samples.size(); at += step) {
        AudioBuffer part;
        part.format = whole.format;
        part.samples.assign(whole.samples.begin() + qsizetype(at),
                            whole.samples.begin() + qsizetype(std::min(whole.samples.size(), at + step)));
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace SpeechFixture
