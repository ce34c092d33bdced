#include "chat/LLMProvider.h"

QCoro::Task<std::optional<QStringList>> LLMProvider::fetchAvailableModels()
{
    co_return std::nullopt;
}
