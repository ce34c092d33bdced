#pragma once

#include "platform/SpeechRecognizer.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

// Turns captured audio of any rate and channel count into what the decoder reads: 16 kHz mono
// 16-bit. Channels are averaged and the rate is interpolated linearly; the position between
// samples carries over from one buffer to the next, so a stream cut into buffers converts as it
// would whole.
class DecoderAudioConverter {
public:
    static constexpr double decoderRate = 16000;
    void convert(const AudioBuffer& buffer, std::vector<std::int16_t>& out);

private:
    // Where the next output sample lies from the buffer's start, in 1/16000 input frames (from -16000).
    std::int64_t m_position = 0;
    float m_previous = 0;  // the last input frame of the previous buffer (position -1)
    bool m_started = false;
};

// US English recognition with pocketsphinx and its packaged model, offline, on one worker thread
// that serves every task in turn. Words come out lower-case, without punctuation.
class PocketsphinxRecognizer final : public SpeechRecognizer {
public:
    // The packaged US English model: the acoustic model folder, the language model and the dictionary.
    static QString defaultModelFolder();
    // A recogniser when the locale's language is one the model speaks (the C locale counts as
    // US English); none otherwise.
    static std::unique_ptr<PocketsphinxRecognizer> forLocale(const QLocale& locale, const QString& modelFolder = defaultModelFolder());

    explicit PocketsphinxRecognizer(QString modelFolder);
    ~PocketsphinxRecognizer() override;

    // True when the model's three parts are there and no recognition has yet found that the
    // decoder cannot be loaded from them (or its library is missing).
    bool isAvailable() const override;
    std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
                                                           Handler handler) override;

    struct Job;
    struct Worker;

private:
    QString m_modelFolder;
    std::shared_ptr<Worker> m_worker;
    std::thread m_thread;
};
