// What the recogniser's decoder is fed: any microphone format becomes 16 kHz mono 16-bit, the
// same whether the stream came whole or cut into tap-sized buffers.
#include "SpeechFixture.h"
#include "platform/PocketsphinxRecognizer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A 440 Hz tone of `seconds` at `rate`, the same in every channel except the last, which is silent
// when there are two or more (so mixing halves it).
AudioBuffer tone(int channels, double rate, double seconds)
{
    AudioBuffer buffer;
    buffer.format = AudioFormat{channels, rate};
    const int frames = int(rate * seconds);
    for (int i = 0; i < frames; ++i) {
        const float value = 0.5f * float(std::sin(2 * std::numbers::pi * 440 * i / rate));
        for (int c = 0; c < channels; ++c)
            buffer.samples.push_back(channels > 1 && c == channels - 1 ? 0.f : value);
    }
    return buffer;
}

std::vector<std::int16_t> convertInParts(const AudioBuffer& whole, int frames)
{
    DecoderAudioConverter converter;
    std::vector<std::int16_t> out;
    for (const AudioBuffer& part : SpeechFixture::split(whole, frames))
        converter.convert(part, out);
    return out;
}

TEST(DecoderAudioConverter, TurnsEveryMicrophoneFormatInto16kHzMono)
{
    struct Case {
        int channels;
        double rate;
        float peak; // of the converted tone, as a fraction of full scale
    };
    const Case cases[] = {{1, 16000, 0.5f}, {1, 48000, 0.5f}, {2, 44100, 0.25f}, {1, 8000, 0.5f}, {4, 96000, 0.375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels at " << c.rate);
        const AudioBuffer whole = tone(c.channels, c.rate, 1.0);
        const std::vector<std::int16_t> out = convertInParts(whole, int(whole.samples.size()));
        EXPECT_NEAR(double(out.size()), 16000.0, 2.0);
        const auto peak = *std::max_element(out.begin(), out.end());
        EXPECT_NEAR(peak / 32767.0, c.peak, 0.02);
        // Cut into 1024-frame buffers, the stream converts to the same samples.
        EXPECT_EQ(convertInParts(whole, 1024), out);
    }
}

TEST(DecoderAudioConverter, ClampsSamplesBeyondFullScale)
{
    DecoderAudioConverter converter;
    std::vector<std::int16_t> out;
    converter.convert(AudioBuffer{AudioFormat{1, 16000}, {2.0f, -3.0f, 0.0f}, false}, out);
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32767, 0}));
}

} // namespace
