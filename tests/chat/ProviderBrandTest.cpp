/*
 * Pins how a provider id is turned into a name, monogram, mark, colour and description, and the
 * exact strings behind the logo enums. Look-ups by id give either a built-in row or a neutral one
 * that borrows the current theme's accent. Expected values are spelled out in tables, so an edit
 * to brand data must be matched here. The theme is shared state: the test that switches it sets
 * the quorspan preset again at its end.
 */
#include "chat/ProviderBrand.h"

#include "chat/LLMProvider.h"
#include "chat/ProviderAssetStatus.h"
#include "chat/ProviderID.h"
#include "chat/ProviderLogoPresentation.h"
#include "chat/ProviderLogoSize.h"
#include "chat/ProviderLogoState.h"
#include "chat/ProviderLogoTreatment.h"
#include "theme/ThemePresets.h"
#include "theme/ThemeRuntime.h"

#include <gtest/gtest.h>

namespace {
using MarkKind = ProviderBrand::MarkKind;

// A provider whose id and display name can be chosen freely, for the friendlyName test. The
// remaining overrides exist because the interface demands them and return empty values; the two
// coroutines finish at once with a default response.
class NamedProvider final : public LLMProvider {
public:
    NamedProvider(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}
    QString id() const override { return m_id; }
    QString displayName() const override { return m_name; }
    QStringList models() const override { return {}; }
    QString defaultModel() const override { return {}; }
    ModelCapabilities capabilities(const QString&) const override { return {}; }
    QCoro::Task<LLMResponse> complete(QList<LLMMessage>, QList<ToolSpec>, QString) override { co_return LLMResponse{}; }
    QCoro::Task<LLMResponse> stream(QList<LLMMessage>, QList<ToolSpec>, QString, ActivityHandler, TextHandler) override
    {
        co_return LLMResponse{};
    }

private:
    QString m_id;
    QString m_name;
};

// Collects the raw strings in the order of allEnumCases and checks on the way that each one parses
// back to its own case. It uses EXPECT throughout, as ASSERT cannot be used in a function that
// returns a value.
template <typename E>
QStringList rawValues()
{
    QStringList raws;
    for (E value : allEnumCases<E>()) {
        EXPECT_EQ(enumFromRawValue<E>(rawValue(value)), value);
        raws.append(rawValue(value));
    }
    // Parsing is case-sensitive: "COMPACT" must not give the compact size. A null string must give
    // no case either, rather than a default one.
    EXPECT_EQ(enumFromRawValue<E>(raws.first().toUpper()), std::nullopt);
    EXPECT_EQ(enumFromRawValue<E>(QString()), std::nullopt);
    return raws;
}

// Reads the theme at each call, so a comparison made after a theme change uses the new accent.
Color accentNow() { return ThemeRuntime::color(ThemeRole::accent); }
}

// The lists fix both spelling and order, so renaming, adding or moving a case fails here until the
// list is changed with it.
TEST(ProviderBrandEnums, RawValuesAreTheCaseNamesInOrderAndParseExactly)
{
    EXPECT_EQ(rawValues<ProviderLogoSize>(),
              QStringList({"compact", "small", "medium", "large", "hero", "header", "list"}));
    EXPECT_EQ(rawValues<ProviderLogoPresentation>(),
              QStringList({"plain", "contained", "selected", "routingNode", "providerCard"}));
    EXPECT_EQ(rawValues<ProviderLogoState>(), QStringList({"normal", "selected", "disabled", "unavailable", "error"}));
    EXPECT_EQ(rawValues<ProviderLogoTreatment>(),
              QStringList({"fullColor", "adaptiveMonochrome", "fixedLight", "fixedDark", "wordmark", "genericEndpoint",
                           "systemSymbol"}));
    EXPECT_EQ(rawValues<ProviderAssetStatus>(),
              QStringList({"official", "unresolved", "quorspanNeutral", "systemProvided"}));
}

TEST(ProviderBrand, IdentityPerIdAsLogoTilesReadIt)
{
    struct Case {
        QString id;
        QString friendlyName;
        std::optional<QString> company;
        // The first two characters of the friendly name in capitals, not of the id: "anthropic"
        // gives CL from Claude. A combining accent stays with its letter, so the accented e and
        // the t make two characters from three code units. A leading space counts as a character,
        // and shorter names give what they have.
        QString monogram;
        MarkKind mark;
        std::optional<Color> accent; // none: a label colour, or the theme's accent for an unknown id
        bool needsOfficialAsset;
    };
    const std::vector<Case> cases = {
        {"groq", "Groq", std::nullopt, "GR", MarkKind::asset("ProviderLogo.Groq.Light"), Color::fromHex(u"F55036"), false},
        {"openai", "OpenAI", std::nullopt, "OP", MarkKind::asset("ProviderLogo.OpenAI"), Color::fromHex(u"10A37F"), false},
        {"anthropic", "Claude", "Anthropic", "CL", MarkKind::asset("ProviderLogo.Anthropic"), Color::fromHex(u"D97757"),
         false},
        {"opencode", "OpenCode Go", "OpenCode", "OP", MarkKind::asset("ProviderLogo.OpenCode.Light"),
         Color::fromHex(u"211E1E"), false},
        {"custom", "Custom", "OpenAI-compatible", "CU", MarkKind::generic(), std::nullopt, false},
        {"apple-pcc", "Apple", "Private Cloud", "AP", MarkKind::systemSymbol("apple.logo"), std::nullopt, false},
        // No built-in row: exact ids only, so a capitalised or padded known id is unknown too.
        {"OpenAI", "OpenAI", std::nullopt, "OP", MarkKind::generic(), std::nullopt, true},
        {" openai", " openai", std::nullopt, " O", MarkKind::generic(), std::nullopt, true},
        {"my-llm", "my-llm", std::nullopt, "MY", MarkKind::generic(), std::nullopt, true},
        {"x", "x", std::nullopt, "X", MarkKind::generic(), std::nullopt, true},
        {"e\u0301tude", "e\u0301tude", std::nullopt, "E\u0301T", MarkKind::generic(), std::nullopt, true},
        {"", "", std::nullopt, "", MarkKind::generic(), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.id));
        const ProviderBrand::Identity identity = ProviderBrand::identity(c.id);
        EXPECT_EQ(identity.friendlyName, c.friendlyName);
        EXPECT_EQ(identity.companyName, c.company);
        EXPECT_EQ(identity.monogram, c.monogram);
        EXPECT_EQ(identity.markKind, c.mark);
        // Rows with a brand colour are compared exactly and unknown ids against the theme. Known
        // ids without a fixed colour pass through unchecked; custom is looked at after the loop.
        if (c.accent) {
            EXPECT_EQ(identity.accent, *c.accent);
        } else if (c.needsOfficialAsset) {
            EXPECT_EQ(identity.accent, accentNow());
        }
        EXPECT_EQ(identity.needsOfficialAsset, c.needsOfficialAsset);
        EXPECT_FALSE(identity.isWideMark);
        EXPECT_EQ(ProviderBrand::friendlyNameForID(c.id), c.friendlyName);
    }
    // The label colours have no brand hex but still differ per appearance.
    const Color custom = ProviderBrand::identity("custom").accent;
    EXPECT_NE(custom, Color::clear());
    // A fixed hex colour could not serve here, because the label colour must change between light
    // and dark appearance.
    EXPECT_NE(custom.light(), custom.dark());
    EXPECT_NE(ProviderBrand::identity("grok").accent, custom);
}

TEST(ProviderBrand, EveryKnownIdHasItsOwnRowAndCustomNeverAnImage)
{
    for (const QString& id : ProviderID::allKnown()) {
        SCOPED_TRACE(qPrintable(id));
        const ProviderBrandDefinition row = ProviderBrand::definition(id);
        EXPECT_EQ(row.id, id);
        // The unresolved status is what marks the neutral row, so this shows that a known id did
        // not fall through to it. The matching id alone would not, since the neutral row may
        // repeat the id that was asked for.
        EXPECT_NE(row.assetProvenance.status, ProviderAssetStatus::unresolved);
        EXPECT_NE(row.preferredLogoTreatment, ProviderLogoTreatment::wordmark);
        EXPECT_TRUE(row.officialBrandColor.has_value());
        // Exactly one of the two must be set: a row with both, or with neither, fails.
        EXPECT_EQ(row.logoAssetName.has_value(), !row.systemSymbolName.has_value());
        EXPECT_FALSE(row.accessibilityLabel.isEmpty());
    }
    const ProviderBrandDefinition custom = ProviderBrand::definition("custom");
    EXPECT_EQ(custom.logoAssetName, std::nullopt);
    EXPECT_EQ(custom.darkModeLogoAssetName, std::nullopt);
    EXPECT_EQ(custom.systemSymbolName, QStringLiteral("server.rack"));
    EXPECT_EQ(custom.preferredLogoTreatment, ProviderLogoTreatment::genericEndpoint);

    const ProviderBrandDefinition openrouter = ProviderBrand::definition("openrouter");
    EXPECT_EQ(openrouter.darkModeLogoAssetName, QStringLiteral("ProviderLogo.OpenRouter.Dark"));
    EXPECT_EQ(openrouter.opticalProfile, (ProviderLogoOpticalProfile{0.9, 0, 0, 0.1}));
    EXPECT_EQ(openrouter.assetProvenance.notes,
              QStringLiteral("Official monochrome OR mark. Light/dark fills only \u2014 no redesign."));
    EXPECT_EQ(ProviderBrand::definition("longcat").assetProvenance.retrievalDate, QStringLiteral("2026-07-26"));
}

// Records the neutral row under one theme, switches the theme, then looks the same id up again.
// Results already handed out must keep their old colour while new look-ups get the new one.
TEST(ProviderBrand, NeutralRowTakesTheThemeAccentOfTheMomentOfTheLookUp)
{
    const ProviderBrandDefinition before = ProviderBrand::definition("acme");
    EXPECT_EQ(before.displayName, QStringLiteral("acme"));
    EXPECT_EQ(before.accessibilityLabel, QStringLiteral("acme"));
    EXPECT_EQ(before.companyName, std::nullopt);
    EXPECT_EQ(before.logoAssetName, std::nullopt);
    EXPECT_EQ(before.systemSymbolName, QStringLiteral("network"));
    EXPECT_EQ(before.preferredLogoTreatment, ProviderLogoTreatment::genericEndpoint);
    EXPECT_EQ(before.opticalProfile, (ProviderLogoOpticalProfile{0.88, 0, 0, 0.12}));
    EXPECT_EQ(before.assetProvenance.status, ProviderAssetStatus::unresolved);
    EXPECT_EQ(before.assetProvenance.sourceSummary,
              QStringLiteral("Unresolved \u2014 neutral generic endpoint mark (no invented logo)"));
    EXPECT_EQ(before.assetProvenance.notes,
              QStringLiteral("Unknown provider \u2014 supply official brand assets before shipping a custom mark"));
    // The neutral row fills this field too, so a colour being present does not tell a known
    // provider from an unknown one.
    EXPECT_EQ(before.officialBrandColor, accentNow());
    const ProviderBrand::Identity identityBefore = ProviderBrand::identity("acme");

    ThemeRuntime::update(ThemePresets::midnight());
    // If both themes had the same accent, the checks below would pass without proving anything.
    ASSERT_NE(accentNow(), *before.officialBrandColor);
    EXPECT_EQ(ProviderBrand::definition("acme").officialBrandColor, accentNow());
    EXPECT_EQ(ProviderBrand::identity("acme").accent, accentNow());
    // The identity holds the colour it was given at look-up and is not updated by the theme, so a
    // caller that keeps one must fetch it again after a theme change.
    EXPECT_EQ(identityBefore.accent, *before.officialBrandColor);
    // Brand colours do not follow the theme.
    EXPECT_EQ(ProviderBrand::identity("gemini").accent, Color::fromHex(u"4285F4"));
    // The theme outlives this test, so the preset is set again for tests that run later in the
    // same process.
    ThemeRuntime::update(ThemePresets::theme(ThemePresetID::quorspan));
}

// The made-up id "apple-future" shares the text of "apple-auto", while "Apple-auto" with a capital
// gets the general text, so the Apple match depends on letter case.
TEST(ProviderBrand, Descriptions)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"openai", "GPT models for general-purpose work and reasoning."},
        {"opencode", "Models available through OpenCode's gateway."},
        {"kimi-code", "Kimi coding models from Moonshot AI."},
        {"custom", "Your configured OpenAI-compatible endpoint."},
        {"apple-auto", "Apple intelligence on this computer."},
        {"apple-future", "Apple intelligence on this computer."},
        {"Apple-auto", "Connect your API key to use this provider."},
        {"acme", "Connect your API key to use this provider."},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(ProviderBrand::description(id), text) << qPrintable(id);
}

// For most ids the provider's own display name wins: openai keeps "OpenAI (GPT)" although its
// brand name is "OpenAI". Gemini, grok and the Apple id give the brand name instead, so "xAI Grok"
// becomes "Grok". A custom endpoint keeps the name it was given.
TEST(ProviderBrand, FriendlyNameOfAProviderPrefersTheBrandOnlyForGeminiGrokAndApple)
{
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"gemini", "Gemini (Google)", "Gemini"},
        {"grok", "xAI Grok", "Grok"},
        {"apple-ondevice", "Apple Intelligence", "Apple"},
        {"anthropic", "Claude", "Claude"},
        {"openai", "OpenAI (GPT)", "OpenAI (GPT)"},
        {"deepseek", "DeepSeek Chat", "DeepSeek Chat"},
        {"custom", "My endpoint", "My endpoint"},
    };
    for (const auto& [id, clientName, expected] : cases)
        EXPECT_EQ(ProviderBrand::friendlyName(NamedProvider(id, clientName)), expected) << qPrintable(id);
}
