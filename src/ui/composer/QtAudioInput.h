#pragma once

#include "platform/AudioInput.h"

#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

class QtAudioCapture;

// The desktop microphone: Qt Multimedia's default audio input, read on a thread of its own and
// cut into buffers of the tap's size. Lives here rather than in platform because Qt Multimedia
// brings QtGui with it.
class QtAudioInput final : public AudioInput {
public:
    QtAudioInput();
    ~QtAudioInput() override;

    AudioFormat inputFormat() override;
    void installTap(int frames, const AudioFormat& format, Tap tap) override;
    void removeTap() override;
    void prepare() override;
    bool start(QString* error) override;
    void stop() override;
    bool isRunning() const override { return m_running; }

    // Shared with the capture thread: the tap and what it is fed.
    struct TapSlot {
        std::mutex mutex;
        Tap tap;
        int frames = 0;
        AudioFormat format;
    };

private:
    QThread m_thread;
    QtAudioCapture* m_capture = nullptr; // lives on m_thread
    std::shared_ptr<TapSlot> m_slot = std::make_shared<TapSlot>();
    std::atomic<bool> m_running = false;
};
