#pragma once

#include "chat/LLMMessage.h"
#include "chat/LLMResponse.h"
#include "chat/LLMStreamActivity.h"
#include "chat/ModelCapabilities.h"
#include "chat/ToolDefinition.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A live model list together with how the provider answered, so that a key check can tell a key
// the provider refused from a provider that could not be reached.
struct ModelListFetch {
    std::optional<QStringList> models; // as fetchAvailableModels() answers
    // The HTTP status of the reply that decided; -1 when no HTTP reply came, 0 when no request
    // was made.
    int status = 0;

    bool keyRefused() const { return !models && (status == 401 || status == 403); }
    bool unreachable() const { return !models && status < 0; }
};

// The interface every provider client implements, so clients of different kinds sit in one list.
// The asynchronous members fail by throwing; a client's own failures are `LLMError`s.
// Arguments are taken by value because they must outlive the caller's frame while the task runs.
class LLMProvider {
public:
    using ActivityHandler = std::function<void(LLMStreamActivity)>;
    // Always receives the whole visible text accumulated so far, not the newest piece.
    using TextHandler = std::function<void(const QString& textSoFar)>;

    virtual ~LLMProvider() = default;

    virtual QString id() const = 0;          // stable id: "anthropic", "openai", "gemini", "custom", ...
    virtual QString displayName() const = 0; // shown to the user; also the name in LLMError::noKey
    virtual QStringList models() const = 0;  // built-in model ids
    virtual QString defaultModel() const = 0;
    virtual ModelCapabilities capabilities(const QString& model) const = 0;

    // One request without streaming.
    virtual QCoro::Task<LLMResponse> complete(QList<LLMMessage> messages, QList<ToolSpec> tools,
                                              QString model) = 0;

    // One streamed request. Both callbacks run from the task that runs the stream, one at a
    // time, in the order the events arrive, and all before the task completes; the response is
    // returned after the stream has ended.
    virtual QCoro::Task<LLMResponse> stream(QList<LLMMessage> messages, QList<ToolSpec> tools,
                                            QString model, ActivityHandler onActivity,
                                            TextHandler onText) = 0;

    // The provider's live model list, or nullopt when it has none (never an empty list for
    // "none"). The default answers nullopt at once, without a request.
    virtual QCoro::Task<std::optional<QStringList>> fetchAvailableModels();
    // The same fetch with the deciding status. A transport failure is passed on as with
    // fetchAvailableModels(). The default makes no request of its own: fetchAvailableModels()
    // with status 0.
    virtual QCoro::Task<ModelListFetch> fetchModelList();

protected:
    // fetchAvailableModels() of a client whose fetchModelList() makes the request.
    static QCoro::Task<std::optional<QStringList>> modelsOf(QCoro::Task<ModelListFetch> fetch);
};
