/*
 * Hands audio buffers from the appending thread to a worker through one queue under a mutex.
 * Writers notify after unlocking, so a woken take() need not wait for them.
 */
#include "platform/SpeechRecognizer.h"

void SpeechAudioBufferRecognitionRequest::append(const AudioBuffer& buffer)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return;
        m_buffers.push_back(buffer);
        ++m_appended;
    }
    m_changed.notify_all();
}

void SpeechAudioBufferRecognitionRequest::endAudio()
{
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

std::deque<AudioBuffer> SpeechAudioBufferRecognitionRequest::take(bool* ended)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_buffers.empty() || m_ended || m_woken; });
    // One take() uses up the wake-up and may return no buffers; m_ended stays set, so later calls
    // never block.
    m_woken = false;
    *ended = m_ended;
    return std::exchange(m_buffers, {});
}

void SpeechAudioBufferRecognitionRequest::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_changed.notify_all();
}

int SpeechAudioBufferRecognitionRequest::appendedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_appended;
}
