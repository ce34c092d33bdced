/*
 * Derives what the picker says about a model: its badges, a short description and a spoken
 * summary. Most of it is guessed from words in the model id, helped by the provider id and the
 * reported capabilities. The three predicates for fast, reasoning and coding feed both badges()
 * and shortDescription(), so a changed word list alters both. Order matters in each: badges()
 * keeps only the first ones it finds, and shortDescription() returns the first text that fits.
 */
#include "ui/models/ModelCatalogPresentation.h"

#include "ui/models/ProviderReadiness.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace {
// Finds the words anywhere in the text and minds case, so callers lower-case the id first and list
// the words in lower case.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return text.contains(QLatin1String(word)); });
}

bool acceptsImages(const ModelCapabilities& caps) { return caps.inputModalities.contains(ModelInputModality::Image); }

// Descriptions of known models, looked up with the id exactly as the provider names it.
const QHash<QString, QString>& describedModels()
{
    // Built once, on the first call, and never changed afterwards, so iterators into it stay
    // valid. Keys mind case: an id spelled "longcat-2.0" misses the "LongCat-2.0" entry and falls
    // through to the guesses in shortDescription().
    static const QHash<QString, QString> table{
        {QStringLiteral("openrouter/free"), QStringLiteral("Free automatic model routing")},
        {QStringLiteral("LongCat-2.0"), QStringLiteral("Agentic reasoning and coding")},
        {QStringLiteral("claude-sonnet-4-6"), QStringLiteral("Balanced for general work")},
        {QStringLiteral("claude-opus-4-8"), QStringLiteral("Highest-capability Claude here")},
        {QStringLiteral("claude-haiku-4-5"), QStringLiteral("Lightweight and responsive")},
        {QStringLiteral("gpt-5.5"), QStringLiteral("Advanced reasoning and tools")},
        {QStringLiteral("gpt-5.4"), QStringLiteral("Advanced reasoning and tools")},
        {QStringLiteral("o4-mini"), QStringLiteral("Compact reasoning model")},
        {QStringLiteral("gpt-4.1-nano"), QStringLiteral("Fast, lightweight responses")},
        {QStringLiteral("gemini-3.5-flash"), QStringLiteral("Fast multimodal responses")},
        {QStringLiteral("gemini-3.1-pro-preview"), QStringLiteral("Higher-capacity Gemini preview")},
        {QStringLiteral("gemini-2.5-pro"), QStringLiteral("Higher-capacity multimodal")},
        {QStringLiteral("gemini-2.5-flash"), QStringLiteral("Fast multimodal responses")},
        {QStringLiteral("deepseek-v4-flash"), QStringLiteral("Fast text model")},
        {QStringLiteral("deepseek-v4-pro"), QStringLiteral("Higher-capacity DeepSeek")},
        {QStringLiteral("qwen3-coder-plus"), QStringLiteral("Coding-focused Qwen")},
        {QStringLiteral("qwen3-coder-next"), QStringLiteral("Coding-focused Qwen")},
        {QStringLiteral("kimi-for-coding"), QStringLiteral("Coding-focused Kimi")},
        {QStringLiteral("kimi-for-coding-highspeed"), QStringLiteral("Faster coding-focused Kimi")},
    };
    return table;
}

// The private cloud's "models" are reasoning levels.
QString reasoningLevelDescription(const QString& lowerModelID)
{
    // Expects an id already in lower case; a level not named here still gets the general text at
    // the end.
    if (lowerModelID == QLatin1String("automatic"))
        return QStringLiteral("Framework default reasoning");
    if (lowerModelID == QLatin1String("light"))
        return QStringLiteral("Faster, lighter reasoning");
    if (lowerModelID == QLatin1String("moderate"))
        return QStringLiteral("Balanced reasoning");
    if (lowerModelID == QLatin1String("deep"))
        return QStringLiteral("Maximum reasoning depth");
    return QStringLiteral("Reasoning level");
}

// "A", "A and B", "A, B, and C".
QString joinedWords(const QStringList& words)
{
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    if (words.size() <= 1)
        return words.value(0);
    if (words.size() == 2)
        return words.at(0) + QStringLiteral(" and ") + words.at(1);
    return QStringList(words.begin(), words.end() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ")
         + words.last();
}
}

bool ModelCatalogPresentation::isFastModel(const QString& modelID)
{
    // "gemini" holds "mini": read literally, every Gemini id, the Pro models included, would
    // count as a fast model, so the family name is taken out before the words are sought.
    QString id = modelID.toLower();
    id.remove(QLatin1String("gemini"));
    // "gemini-2.5-pro" has become "-2.5-pro" and matches nothing, while "gemini-2.5-flash" still
    // matches through "flash" and "o4-mini" through "mini".
    return containsAny(id, {"flash", "mini", "nano", "instant", "small", "haiku", "highspeed"});
}

bool ModelCatalogPresentation::isReasoningModel(const QString& modelID)
{
    const QString id = modelID.toLower();
    // The o-series names count only at the start of the id, and the four level names only as the
    // whole id. Sought anywhere, "deep" would turn every "deepseek" model into a reasoning model.
    return containsAny(id, {"reasoner", "reasoning"}) || id.startsWith(QLatin1String("o1"))
        || id.startsWith(QLatin1String("o3")) || id.startsWith(QLatin1String("o4"))
        || id == QLatin1String("automatic") || id == QLatin1String("light") || id == QLatin1String("moderate")
        || id == QLatin1String("deep");
}

bool ModelCatalogPresentation::isCodingModel(const QString& modelID, const QString& providerID)
{
    static const QStringList codingProviders{QStringLiteral("qwen-code"), QStringLiteral("kimi-code"),
                                             QStringLiteral("opencode"), QStringLiteral("longcat")};
    // A listed provider makes all its models coding models, whatever their ids. "coding" needs its
    // own entry because it does not contain "code": "kimi-for-coding" matches through that word
    // alone.
    return codingProviders.contains(providerID) || containsAny(modelID.toLower(), {"coder", "code", "coding"});
}

QList<ModelCapability> ModelCatalogPresentation::badges(const QString& providerID, const QString& modelID,
                                                        const ModelCapabilities& caps)
{
    // The order of the add calls is the priority, because the list is cut to maxBadges at the end.
    // For "gemini-3.1-pro-preview" with images and tools but no reasoning summary, from a provider
    // that no rule names, the list before the cut is vision, tools, preview.
    QList<ModelCapability> result;
    const auto add = [&result](bool holds, ModelCapability badge) {
        if (holds && !result.contains(badge))
            result.append(badge);
    };
    add(isFastModel(modelID), ModelCapability::fast);
    // Wider than isReasoningModel() alone: a reported reasoning summary also earns the badge,
    // though shortDescription() does not look at it.
    add(isReasoningModel(modelID) || caps.supportsReasoningSummary || providerID == QLatin1String("longcat"),
        ModelCapability::reasoning);
    add(isCodingModel(modelID, providerID), ModelCapability::coding);
    add(acceptsImages(caps), ModelCapability::vision);
    add(caps.supportsTools, ModelCapability::tools);
    add(modelID.toLower().contains(QLatin1String("preview")), ModelCapability::preview);
    // Added last, so this badge is the first to go when the earlier rules already fill the list.
    if (ProviderReadiness::isAppleProvider(providerID))
        add(true, providerID == QLatin1String("apple-ondevice") ? ModelCapability::onDevice : ModelCapability::local);
    return result.mid(0, maxBadges);
}

QString ModelCatalogPresentation::shortDescription(const QString& providerID, const QString& modelID,
                                                   const ModelCapabilities& caps)
{
    const QString lower = modelID.toLower();
    // Must come before the other rules: the ids here are reasoning levels, and "deep" would
    // otherwise be described as a reasoning-focused model.
    if (providerID == QLatin1String("apple-pcc"))
        return reasoningLevelDescription(lower);
    // Looks up the id as given, not the lower-cased copy, because the table keeps the provider's
    // own spelling.
    if (const auto known = describedModels().constFind(modelID); known != describedModels().constEnd())
        return *known;
    // From here on the first match wins, so the order settles ids that fit several rules.
    // "o3-mini" is not in the table and is both a reasoning and a fast model; it gets
    // "Reasoning-focused model".
    if (isCodingModel(modelID, providerID))
        return QStringLiteral("Coding-focused model");
    if (isReasoningModel(modelID))
        return QStringLiteral("Reasoning-focused model");
    if (isFastModel(modelID))
        return QStringLiteral("Fast, lightweight responses");
    if (lower.contains(QLatin1String("preview")))
        return QStringLiteral("Preview model");
    if (acceptsImages(caps))
        return QStringLiteral("General-purpose multimodal");
    return QStringLiteral("General-purpose model");
}

QString ModelCatalogPresentation::accessibilitySummary(const QString& modelName, const QString& description,
                                                       const QList<ModelCapability>& badges, bool selected,
                                                       bool needsSetup, bool unavailable)
{
    // Each phrase becomes a short sentence, in the order name, description, badges, states. A name
    // "Pro", the description "Preview model", the badges vision and tools, and selected give "Pro.
    // Preview model. Vision and Tools. Selected."
    QStringList phrases{modelName, description};
    // Without badges the phrase is left out altogether, as an empty one would still get its own
    // full stop in the join.
    if (!badges.isEmpty()) {
        QStringList words;
        for (ModelCapability badge : badges)
            words.append(capabilityTitle(badge));
        phrases.append(joinedWords(words));
    }
    // The three states are independent, so more than one can be spoken, in this order.
    if (selected)
        phrases.append(QStringLiteral("Selected"));
    if (needsSetup)
        phrases.append(QStringLiteral("Requires API key"));
    if (unavailable)
        phrases.append(QStringLiteral("Unavailable"));
    return phrases.join(QStringLiteral(". ")) + QLatin1Char('.');
}
