#pragma once

#include "platform/AudioInput.h"

#include <QStringList>
#include <algorithm>
#include <mutex>

// A microphone for tests: the format, whether start succeeds, and buffers the test delivers
// itself (from any thread) to whatever tap is installed. Every call is recorded in order.
class FakeAudioInput final : public AudioInput {
public:
    AudioFormat format{1, 16000};
    bool startSucceeds = true;
    QStringList calls;

    AudioFormat inputFormat() override
    {
        calls << QStringLiteral("inputFormat");
        return format;
    }
    void installTap(int frames, const AudioFormat& tapFormat, Tap tap) override
    {
        calls << QStringLiteral("installTap %1").arg(frames);
        std::lock_guard lock(m_mutex);
        m_tap = std::move(tap);
        m_tapFormat = tapFormat;
    }
    void removeTap() override
    {
        calls << QStringLiteral("removeTap");
        std::lock_guard lock(m_mutex);
        m_tap = nullptr;
    }
    void prepare() override { calls << QStringLiteral("prepare"); }
    bool start(QString* error) override
    {
        calls << QStringLiteral("start");
        if (!startSucceeds) {
            if (error)
                *error = QStringLiteral("refused");
            return false;
        }
        m_running = true;
        return true;
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        m_running = false;
    }
    bool isRunning() const override { return m_running; }

    bool hasTap() const
    {
        std::lock_guard lock(m_mutex);
        return bool(m_tap);
    }
    // Hands one buffer of `frames` frames to the tap, as the audio thread would; false without a tap.
    bool deliver(int frames = 1024, float value = 0.f)
    {
        std::lock_guard lock(m_mutex);
        if (!m_tap)
            return false;
        AudioBuffer buffer;
        buffer.format = m_tapFormat;
        buffer.samples.assign(size_t(frames) * size_t(std::max(1, m_tapFormat.channels)), value);
        m_tap(buffer);
        return true;
    }

private:
    mutable std::mutex m_mutex;
    Tap m_tap;
    AudioFormat m_tapFormat;
    bool m_running = false;
};
