#pragma once

#include "platform/SpeechRecognizer.h"

#include <atomic>
#include <vector>

// A recogniser for tests: availability as set, and every task kept so the test can send its
// reports, from whatever thread it likes, in the order it likes, also after a cancel.
class FakeSpeechRecognizer final : public SpeechRecognizer {
public:
    struct Task final : SpeechRecognitionTask {
        std::shared_ptr<SpeechAudioBufferRecognitionRequest> request;
        Handler handler;
        std::atomic<bool> cancelled = false;

        void cancel() override { cancelled = true; }
        void report(std::optional<SpeechRecognitionResult> result, std::optional<QString> error = std::nullopt)
        {
            handler(std::move(result), std::move(error));
        }
        void partial(const QString& text) { report(SpeechRecognitionResult{text, false}); }
        void final(const QString& text) { report(SpeechRecognitionResult{text, true}); }
        void fail(const QString& error = QStringLiteral("recognition failed")) { report(std::nullopt, error); }
    };

    bool available = true;
    std::vector<std::shared_ptr<Task>> tasks;

    bool isAvailable() const override { return available; }
    std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
                                                           Handler handler) override
    {
        auto task = std::make_shared<Task>();
        task->request = std::move(request);
        task->handler = std::move(handler);
        tasks.push_back(task);
        return task;
    }
    std::shared_ptr<Task> lastTask() const { return tasks.empty() ? nullptr : tasks.back(); }
};
