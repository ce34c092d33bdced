/*
 * Supplies the default model-list coroutines and the adapter that drops the status.
 */
#include "chat/LLMProvider.h"

QCoro::Task<std::optional<QStringList>> LLMProvider::fetchAvailableModels()
{
    co_return std::nullopt;
}

QCoro::Task<ModelListFetch> LLMProvider::fetchModelList()
{
    co_return ModelListFetch{co_await fetchAvailableModels(), 0};
}

// A client using this must override fetchModelList(), since the default awaits
// fetchAvailableModels() and would recurse.
QCoro::Task<std::optional<QStringList>> LLMProvider::modelsOf(QCoro::Task<ModelListFetch> fetch)
{
    co_return (co_await std::move(fetch)).models;
}
