// Every collected reply body a provider can send: the chat replies of the three clients and
// the model lists. Each reader either fails with its documented error or gives a usable answer.
#include "FuzzSupport.h"
#include "chat/LLMError.h"
#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/JsonReadError.h"
#include "chat/providers/OpenAICompatibleProvider.h"

#include <QJsonDocument>
#include <functional>

namespace {
void readReply(const std::function<LLMResponse()>& parse)
{
    try {
        const LLMResponse response = parse();
        for (const LLMToolCall& call : response.toolCalls)
            FuzzSupport::check(!call.argumentsJSON.isEmpty(), "every call carries an arguments text");
    } catch (const LLMError&) {
    } catch (const JsonReadError&) {
    }
}

// A list that is there holds something, each id once, in descending order.
void checkModelList(const std::optional<QStringList>& ids)
{
    if (!ids)
        return;
    FuzzSupport::check(!ids->isEmpty(), "an empty model list is reported as none");
    for (qsizetype i = 1; i < ids->size(); ++i)
        FuzzSupport::check(ids->at(i - 1) > ids->at(i), "model ids unique and descending");
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = FuzzSupport::bytes(data, size);
    readReply([&] { return OpenAICompatibleProvider::parse(body); });
    readReply([&] { return AnthropicProvider::parse(body); });
    readReply([&] { return GeminiProvider::parseCandidate(QJsonDocument::fromJson(body).object()); });
    checkModelList(OpenAICompatibleProvider::parseModelList(body));
    checkModelList(GeminiProvider::parseModelList(body));
    return 0;
}
