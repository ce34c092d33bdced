// Redaction of any text, and of any text with a well-formed key planted in it: whatever surrounds
// the key, the key itself never comes out.
#include "FuzzSupport.h"
#include "engine/SecretRedactor.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {
struct KeyForm {
    const char* prefix;
    int minimum; // characters after the prefix
    int maximum;
};

// Forms every rule of the redactor covers on its own, whatever text stands around them.
constexpr KeyForm keyForms[] = {
    {"sk-", 20, 64},
    {"ghp_", 20, 64},
    {"github_pat_", 20, 64},
    {"xoxb-", 10, 64},
    {"AIza", 20, 64},
    {"xai-", 20, 64},
};

struct Planted {
    QString prefix;
    QString key;
};

Planted plantedKey(FuzzedDataProvider& input)
{
    const KeyForm& form = keyForms[input.ConsumeIntegralInRange<size_t>(0, std::size(keyForms) - 1)];
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QString prefix = QString::fromLatin1(form.prefix);
    QString key = prefix;
    const int length = input.ConsumeIntegralInRange(form.minimum, form.maximum);
    for (int i = 0; i < length; ++i)
        key += QLatin1Char(alphabet[input.ConsumeIntegralInRange<size_t>(0, sizeof alphabet - 2)]);
    return {prefix, key};
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const Planted planted = plantedKey(input);
    const std::string before = input.ConsumeRandomLengthString();
    const std::string after = input.ConsumeRemainingBytesAsString();
    const QString head = QString::fromUtf8(before.data(), qsizetype(before.size()));
    const QString tail = QString::fromUtf8(after.data(), qsizetype(after.size()));

    SecretRedactor::redact(head + tail);
    // The surrounding text could hold the same key glued to a word, which no rule may take.
    if (head.contains(planted.prefix, Qt::CaseInsensitive) || tail.contains(planted.prefix, Qt::CaseInsensitive))
        return 0;
    // Spaces keep the key a word of its own, as it is when someone pastes it.
    const QString text = head + QLatin1Char(' ') + planted.key + QLatin1Char(' ') + tail;
    FuzzSupport::check(!SecretRedactor::redact(text).contains(planted.key), "a planted key is redacted", text);
    return 0;
}
