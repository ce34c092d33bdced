// The provider roster: which clients exist and in which order.
#include "engine/AgentEngine.h"

#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/OpenAICompatibleProvider.h"

AgentEngine::ProviderList AgentEngine::buildProviders(const QString& customBaseURL, const QString& customModel)
{
    ProviderList list;
    list.append(std::make_shared<AnthropicProvider>());
    for (const OpenAICompatibleProvider* preset :
         {&OpenAICompatibleProvider::openAI(), &OpenAICompatibleProvider::deepseek(), &OpenAICompatibleProvider::grok(),
          &OpenAICompatibleProvider::mistral(), &OpenAICompatibleProvider::openRouter(),
          &OpenAICompatibleProvider::longCat(), &OpenAICompatibleProvider::groq(), &OpenAICompatibleProvider::opencode(),
          &OpenAICompatibleProvider::qwenCode(), &OpenAICompatibleProvider::kimiCode()})
        list.append(std::make_shared<OpenAICompatibleProvider>(*preset));
    list.append(std::make_shared<GeminiProvider>(GeminiProvider::makeDefault()));

    const QUrl base(customBaseURL, QUrl::StrictMode);
    if (!customBaseURL.isEmpty() && base.isValid()) {
        const QString model = customModel.isEmpty() ? QStringLiteral("gpt-4o-mini") : customModel;
        list.append(std::make_shared<OpenAICompatibleProvider>(QStringLiteral("custom"), QStringLiteral("Custom"),
                                                               QStringList{model}, model, base, true));
    }
    return list;
}

AgentEngine::ProviderPtr AgentEngine::defaultAnthropicProvider() const { return std::make_shared<AnthropicProvider>(); }
