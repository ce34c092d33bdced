/*
 * Fixes the words and symbols shown for models in a catalogue. Badges and a short description are
 * worked out from provider id, model id and capabilities; a spoken summary is put together from a
 * name, a description and badges; and the raw values of capabilities and filters have to survive a
 * round trip. The first test sends each table row through both badges and shortDescription, so a
 * row also shows where the two judge the same model differently. The calls take plain values, with
 * no setup between them.
 */
#include "ui/models/ModelCapability.h"
#include "ui/models/ModelCapabilityFilter.h"
#include "ui/models/ModelCatalogPresentation.h"

#include <gtest/gtest.h>

namespace {
using C = ModelCapability;

// Text input is present in every result, and the flags add to it. They are positional: caps(false,
// false, true) sets the reasoning summary alone.
ModelCapabilities caps(bool vision = false, bool tools = false, bool reasoningSummary = false)
{
    ModelCapabilities value;
    value.inputModalities = {ModelInputModality::Text};
    if (vision)
        value.inputModalities.insert(ModelInputModality::Image);
    value.supportsTools = tools;
    value.supportsReasoningSummary = reasoningSummary;
    return value;
}

TEST(ModelCatalogPresentation, BadgesAndDescriptions)
{
    // Some rows are pairs that differ in one point. "LongCat-2.0" and "longcat-2.0" get the same
    // badges but different descriptions, so letter case counts for the description, while "O3-Pro"
    // is still recognised as reasoning. "gpt-vision" without image input gets no vision badge, so
    // the name alone does not give one.
    const struct {
        QString provider;
        QString model;
        ModelCapabilities caps;
        // Order matters in the comparison, with fast before reasoning and reasoning before coding.
        // No row expects more than four: "o3-mini-code" also supports tools, but its list ends at
        // vision, the fourth badge.
        QList<ModelCapability> badges;
        // One text has to win when several badges apply. "o4-mini" is fast and reasoning and reads
        // as a compact reasoning model; "o3-mini-code" adds coding and reads as coding-focused.
        QString description;
    } cases[] = {
        {"openai", "gpt-4o-mini", caps(), {C::fast}, "Fast, lightweight responses"},
        {"openai", "O3-Pro", caps(), {C::reasoning}, "Reasoning-focused model"},
        {"openai", "o4-mini", caps(), {C::fast, C::reasoning}, "Compact reasoning model"},
        {"qwen-code", "plus", caps(), {C::coding}, "Coding-focused model"},
        {"kimi-code", "k2", caps(), {C::coding}, "Coding-focused model"},
        {"opencode", "big-pickle", caps(), {C::coding}, "Coding-focused model"},
        {"longcat", "LongCat-Flash-Chat", caps(), {C::fast, C::reasoning, C::coding}, "Coding-focused model"},
        {"longcat", "LongCat-2.0", caps(), {C::reasoning, C::coding}, "Agentic reasoning and coding"},
        {"longcat", "longcat-2.0", caps(), {C::reasoning, C::coding}, "Coding-focused model"},
        {"deepseek", "deepseek-coder", caps(), {C::coding}, "Coding-focused model"},
        {"deepseek", "deepseek-reasoner", caps(), {C::reasoning}, "Reasoning-focused model"},
        {"openai", "code-reasoner", caps(), {C::reasoning, C::coding}, "Coding-focused model"},
        {"openai", "gpt-4.1-mini-coder", caps(true, true), {C::fast, C::coding, C::vision, C::tools},
         "Coding-focused model"},
        {"openai", "o3-mini-code", caps(true, true), {C::fast, C::reasoning, C::coding, C::vision},
         "Coding-focused model"},
        {"apple-pcc", "gpt-4.1-nano", caps(), {C::fast, C::local}, "Reasoning level"},
        {"apple-pcc", "Automatic", caps(), {C::reasoning, C::local}, "Framework default reasoning"},
        {"apple-pcc", "deep", caps(false, false, true), {C::reasoning, C::local}, "Maximum reasoning depth"},
        {"apple-ondevice", "mini-preview", caps(true, true), {C::fast, C::vision, C::tools, C::preview},
         "Fast, lightweight responses"},
        {"apple-ondevice", "default", caps(), {C::onDevice}, "General-purpose model"},
        // "gemini" holds "mini", which alone never makes a model fast.
        {"gemini", "gemini-3.1-pro-preview", caps(true, true, true), {C::reasoning, C::vision, C::tools, C::preview},
         "Higher-capacity Gemini preview"},
        {"gemini", "gemini-2.5-pro", caps(true, true), {C::vision, C::tools}, "Higher-capacity multimodal"},
        {"gemini", "gemini-2.5-flash", caps(true, true), {C::fast, C::vision, C::tools}, "Fast multimodal responses"},
        {"openrouter", "google/gemini-1.5-mini", caps(), {C::fast}, "Fast, lightweight responses"},
        {"custom", "my-gemini-pro", caps(), {}, "General-purpose model"},
        {"mistral", "magistral-medium-preview", caps(true, true, true), {C::reasoning, C::vision, C::tools, C::preview},
         "Preview model"},
        {"openai", "gpt-5-preview", caps(), {C::preview}, "Preview model"},
        {"openai", "gpt-4o", caps(true), {C::vision}, "General-purpose multimodal"},
        {"openai", "gpt-vision", caps(), {}, "General-purpose model"},
        {"anthropic", " claude-sonnet-4-6", caps(), {}, "General-purpose model"},
    };
    for (const auto& c : cases) {
        // The checks in the loop share their lines, so a failure is told apart by this
        // "provider/model" label.
        SCOPED_TRACE((c.provider + QLatin1Char('/') + c.model).toStdString());
        EXPECT_EQ(ModelCatalogPresentation::badges(c.provider, c.model, c.caps), c.badges);
        EXPECT_EQ(ModelCatalogPresentation::shortDescription(c.provider, c.model, c.caps), c.description);
    }
}

TEST(ModelCatalogPresentation, SpokenSummary)
{
    // The first flag adds "Selected."; with all three set, the sentences about the API key and
    // availability follow it.
    const auto summary = ModelCatalogPresentation::accessibilitySummary;
    EXPECT_EQ(summary("Example", "Fast text model", {C::fast, C::tools}, true, false, false),
              "Example. Fast text model. Fast and Tools. Selected.");
    // Without badges their sentence is left out altogether, with no empty sentence or doubled full
    // stop.
    EXPECT_EQ(summary("Example", "Fast text model", {}, false, false, false), "Example. Fast text model.");
    // Three badges are joined with commas and a final "and", where two take "and" alone.
    EXPECT_EQ(summary("M", "D", {C::fast, C::reasoning, C::coding}, false, false, false),
              "M. D. Fast, Reasoning, and Coding.");
    EXPECT_EQ(summary("M", "D", {C::onDevice}, true, true, true),
              "M. D. On-device. Selected. Requires API key. Unavailable.");
}

TEST(ModelCapabilityVocabulary, RawValuesTitlesAndSymbols)
{
    // Goes through the enumeration itself, so a newly added case is tested without editing this
    // loop.
    for (ModelCapability capability : allEnumCases<ModelCapability>())
        EXPECT_EQ(modelCapabilityFromRawValue(rawValue(capability)), capability);
    for (ModelCapabilityFilter filter : allEnumCases<ModelCapabilityFilter>())
        EXPECT_EQ(modelCapabilityFilterFromRawValue(rawValue(filter)), filter);
    EXPECT_EQ(rawValue(C::onDevice), QStringLiteral("onDevice"));
    EXPECT_EQ(capabilityTitle(C::onDevice), QStringLiteral("On-device"));
    // The two share a symbol, so the symbol cannot be used to tell them apart; the title or raw
    // value has to.
    EXPECT_EQ(capabilitySystemImage(C::onDevice), capabilitySystemImage(C::local));
    EXPECT_EQ(capabilitySystemImage(C::coding), QStringLiteral("chevron.left.forwardslash.chevron.right"));

    // Titles, other letter cases, the empty string and a leading space are refused by both
    // parsers, which do not trim or fold case.
    for (const char* raw : {"Tools", "ALL", "", "ondevice", " fast"}) {
        EXPECT_EQ(modelCapabilityFromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
        EXPECT_EQ(modelCapabilityFilterFromRawValue(QString::fromLatin1(raw)), std::nullopt) << raw;
    }

    QStringList emphasized;
    for (ModelCapability capability : allEnumCases<ModelCapability>())
        if (isEmphasizedCapability(capability))
            emphasized.append(rawValue(capability));
    // The order is that of the enumeration, which has reasoning before fast, unlike the badge
    // lists above.
    EXPECT_EQ(emphasized, (QStringList{"reasoning", "fast", "preview"}));

    QStringList titles;
    for (ModelCapabilityFilter filter : allEnumCases<ModelCapabilityFilter>())
        titles.append(filterTitle(filter));
    // Fixes both the titles and the order of the filters, so moving or inserting a case fails
    // here.
    EXPECT_EQ(titles, (QStringList{"All", "Connected", "Fast", "Reasoning", "Coding", "Vision"}));
}
}
