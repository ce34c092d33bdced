// Titles made from a user's first message and from a model's title reply: never longer than the
// sidebar allows, never more than one line.
#include "FuzzSupport.h"
#include "engine/ConversationTitle.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {
const QString fallbackTitle = QStringLiteral("New Conversation");

void checkTitle(const QString& title, int limit, const QString& source)
{
    FuzzSupport::check(title == fallbackTitle || FuzzSupport::graphemes(title) <= limit, "a title fits its limit", source);
    FuzzSupport::check(!title.contains(QLatin1Char('\n')) && !title.contains(QLatin1Char('\r')), "a title is one line", source);
    FuzzSupport::check(title == title.trimmed(), "a title has no outer white space", source);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int limit = input.ConsumeIntegralInRange(0, 120);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    checkTitle(ConversationTitle::make(text, limit), limit, text);
    checkTitle(ConversationTitle::sanitizeLLMTitle(text), 42, text);
    return 0;
}
