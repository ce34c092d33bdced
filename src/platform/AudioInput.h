#pragma once

#include <QString>
#include <functional>
#include <vector>

// What the microphone delivers: channels and sample rate. A missing device, or one that tells
// neither, reads as 0 channels at rate 0.
struct AudioFormat {
    int channels = 0;
    double sampleRate = 0;

    bool isUsable() const { return channels > 0 && sampleRate > 0; }
    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// One run of captured frames: 32-bit float samples, interleaved by channel. `captureEnded` marks
// the last buffer of a capture that stopped by itself (the device went away); it may hold no frames.
struct AudioBuffer {
    AudioFormat format;
    std::vector<float> samples;
    bool captureEnded = false;

    qsizetype frameCount() const { return format.channels > 0 ? qsizetype(samples.size()) / format.channels : 0; }
};

// The microphone: its input format, one tap that receives every buffer on the audio thread, and
// the engine's prepare, start, stop and running flag. All calls come from the main thread.
class AudioInput {
public:
    using Tap = std::function<void(const AudioBuffer&)>;

    virtual ~AudioInput() = default;

    virtual AudioFormat inputFormat() = 0;
    // Replaces any tap; the handler runs on the audio thread with buffers of `frames` frames.
    virtual void installTap(int frames, const AudioFormat& format, Tap tap) = 0;
    // Once it returns the tap receives nothing more.
    virtual void removeTap() = 0;
    virtual void prepare() = 0;
    // False when the device refuses to start; `error` then says why.
    virtual bool start(QString* error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};
