/*
 * Pins two contracts of the chat provider interface: what a provider answers when it has no live
 * model list, and how capability records compare. The stub leaves fetchAvailableModels alone, so
 * the inherited default gives the answer.
 */
#include "chat/LLMProvider.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Keeps every default of the interface.
class BareProvider final : public LLMProvider {
public:
    QString id() const override { return QStringLiteral("bare"); }
    QString displayName() const override { return QStringLiteral("Bare"); }
    QStringList models() const override { return {QStringLiteral("m")}; }
    QString defaultModel() const override { return QStringLiteral("m"); }
    ModelCapabilities capabilities(const QString&) const override { return {}; }
    QCoro::Task<LLMResponse> complete(QList<LLMMessage>, QList<ToolSpec>, QString) override { co_return LLMResponse {}; }
    QCoro::Task<LLMResponse> stream(QList<LLMMessage>, QList<ToolSpec>, QString, ActivityHandler, TextHandler) override
    {
        co_return LLMResponse {};
    }
};
}

TEST(LLMProvider, WithoutALiveModelListAnswersAbsentNotEmpty)
{
    BareProvider provider;
    EXPECT_EQ(TestSupport::run(provider.fetchAvailableModels()), std::nullopt);
}

TEST(ModelCapabilities, ModalitiesCompareAsSets)
{
    ModelCapabilities a;
    a.inputModalities.insert(ModelInputModality::Image);
    // Filled in the opposite order to b, so equality must not depend on insertion order.
    a.inputModalities.insert(ModelInputModality::Text);
    ModelCapabilities b;
    b.inputModalities.insert(ModelInputModality::Text);
    b.inputModalities.insert(ModelInputModality::Image);
    EXPECT_EQ(a, b);
    // One differing scalar is enough to make the records unequal, so the comparison reaches beyond
    // the modalities.
    b.maximumToolSchemaBytes = 4096;
    EXPECT_NE(a, b);
}
