// The provider roster: which clients exist and in which order.
#include "engine/AgentEngine.h"

#include "chat/providers/AnthropicProvider.h"
#include "chat/providers/GeminiProvider.h"
#include "chat/providers/OpenAICompatibleProvider.h"

// Builds the ordered list of provider clients and checks the base URL that may add a custom one at
// its end. Presets are copied into new shared objects, so the list does not hold the presets
// themselves. The custom entry depends on customEndpointURL, and customBaseURLProblem asks the
// same method, so the message and the list follow one rule.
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

    // A text that parses yet names no web address (a file path, say) would send prompts nowhere
    // a provider answers, so it makes no custom entry.
    if (const std::optional<QUrl> base = customEndpointURL(customBaseURL)) {
        // The custom entry offers a single model: this name is both its whole model list and its
        // default.
        const QString model = customModel.isEmpty() ? QStringLiteral("gpt-4o-mini") : customModel;
        list.append(std::make_shared<OpenAICompatibleProvider>(QStringLiteral("custom"), QStringLiteral("Custom"),
                                                               QStringList{model}, model, *base, true));
    }
    return list;
}

std::optional<QUrl> AgentEngine::customEndpointURL(const QString& customBaseURL)
{
    const QString text = customBaseURL.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// An empty result means there is nothing to report, which includes a blank setting.
QString AgentEngine::customBaseURLProblem() const
{
    const QString text = customBaseURL();
    if (text.trimmed().isEmpty() || customEndpointURL(text))
        return {};
    return QStringLiteral("Not a valid address. Enter a URL that starts with http:// or https://.");
}

AgentEngine::ProviderPtr AgentEngine::defaultAnthropicProvider() const { return std::make_shared<AnthropicProvider>(); }
