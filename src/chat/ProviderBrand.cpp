/*
 * Turns one static table of provider rows into brand definitions, and these into names,
 * descriptions and marks. The rows are converted once, on first use, into a list in table order; a
 * hash by id is built from that list, and neither changes afterwards. Lookups by id go through
 * definition(), which answers for unknown ids too by making a neutral definition on the spot.
 * Descriptions stand in a separate table, so a new provider needs an entry there as well or it
 * gets the general sentence.
 */
#include "chat/ProviderBrand.h"

#include "chat/GraphemeText.h"
#include "chat/LLMProvider.h"
#include "theme/ThemeRuntime.h"

#include <iterator>

namespace {
// The desktop has no dynamic label colours to borrow: these are the usual neutral ones, dark
// on a light appearance and light on a dark one.
const Color labelColour(ThemeColor(0, 0, 0, 0.85), ThemeColor(1, 1, 1, 0.85));
const Color secondaryLabelColour(ThemeColor(0, 0, 0, 0.5), ThemeColor(1, 1, 1, 0.55));

// "label" and "secondaryLabel" name the colours above; anything else is six hex digits.
Color brandColour(const char* colour)
{
    const QLatin1String text(colour);
    if (text == QLatin1String("label"))
        return labelColour;
    if (text == QLatin1String("secondaryLabel"))
        return secondaryLabelColour;
    return Color::fromHex(QString(text));
}

// Keeps "no value" apart from text: a null pointer in a row becomes an absent optional, not an
// empty string.
std::optional<QString> optionalText(const char* text)
{
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text);
}

// Holds plain literals, so that the table needs no Qt strings until definitions are built from it.
// The rows are filled by position: two neighbouring text columns in the wrong order still compile,
// so new members and row values must be added at the same place.
struct Row {
    const char* id;
    const char* displayName;
    // Null where no separate company name is given; the credit line then uses displayName.
    const char* companyName;
    const char* accessibilityLabel;
    // Each row has either this or systemSymbolName. The credit line quotes this name when there is
    // no symbol.
    const char* logoAssetName;
    // Goes into the definition and the credit line; identity() builds its mark from logoAssetName
    // alone.
    const char* darkModeLogoAssetName;
    const char* systemSymbolName;
    ProviderLogoTreatment treatment;
    // Text rather than a number, because two of the values name colours that differ between light
    // and dark appearance.
    const char* colour;
    double scale;
    double minimumClearSpace;
    ProviderAssetStatus status;
    const char* retrievalDate;
    const char* notes;
};

using T = ProviderLogoTreatment;
using S = ProviderAssetStatus;

// Shared by the three Apple rows. The escape has to end up as UTF-8 bytes, because
// definitionFrom() decodes the notes with fromUtf8().
const char* const appleNotes = "Uses Apple\u2019s system symbol; not a third-party recreation.";

// In the order of the built-in list.
const Row rows[] = {
    {"openai", "OpenAI", nullptr, "OpenAI", "ProviderLogo.OpenAI", nullptr, nullptr, T::fullColor, "10A37F", 1.0,
     0.06, S::official, "2026-07-25", "Full-color symbol with official green tile. Do not tint or invert."},
    {"anthropic", "Claude", "Anthropic", "Anthropic Claude", "ProviderLogo.Anthropic", nullptr, nullptr, T::fullColor,
     "D97757", 1.0, 0, S::official, "2026-07-25",
     "Official Claude icon with brand gradient. Container may provide spacing; mark is unmodified."},
    {"gemini", "Gemini", "Google", "Google Gemini", "ProviderLogo.Gemini", nullptr, nullptr, T::fullColor, "4285F4",
     1.12, 0.1, S::official, "2026-07-25",
     "Official Gemini sparkle symbol. Slight optical scale-up for open geometry."},
    {"mistral", "Mistral", "Mistral AI", "Mistral AI", "ProviderLogo.Mistral", nullptr, nullptr, T::fullColor,
     "FFAF00", 0.96, 0.08, S::official, "2026-07-25", "Geometric mark; keep original colors."},
    {"groq", "Groq", nullptr, "Groq", "ProviderLogo.Groq.Light", "ProviderLogo.Groq.Dark", nullptr,
     T::adaptiveMonochrome, "F55036", 0.92, 0.1, S::official, "2026-07-25",
     "Official monochrome mark. Light = near-black; dark = near-white. Geometry unchanged."},
    {"openrouter", "OpenRouter", nullptr, "OpenRouter", "ProviderLogo.OpenRouter.Light",
     "ProviderLogo.OpenRouter.Dark", nullptr, T::adaptiveMonochrome, "6566F1", 0.9, 0.1, S::official, "2026-07-25",
     "Official monochrome OR mark. Light/dark fills only \u2014 no redesign."},
    {"longcat", "LongCat", "Meituan", "Meituan LongCat", "ProviderLogo.LongCat", nullptr, nullptr, T::fullColor,
     "29E154", 1.0, 0, S::official, "2026-07-26",
     "Official green LongCat mark on its white rounded tile. Keep original colors and geometry."},
    {"grok", "Grok", "xAI", "xAI Grok", "ProviderLogo.Grok", nullptr, nullptr, T::fullColor, "label", 1.0, 0,
     S::official, "2026-07-25", "Self-contained black tile with white slash. Do not recolor or crop the tile."},
    {"deepseek", "DeepSeek", nullptr, "DeepSeek", "ProviderLogo.DeepSeek", nullptr, nullptr, T::fullColor, "4D6BFE",
     1.05, 0.08, S::official, "2026-07-25", "Official DeepSeek whale symbol (#4D6BFE). Keep original blue; no tint."},
    {"opencode", "OpenCode Go", "OpenCode", "OpenCode Go", "ProviderLogo.OpenCode.Light", "ProviderLogo.OpenCode.Dark",
     nullptr, T::fullColor, "211E1E", 1.0, 0, S::official, "2026-07-25",
     "Official square O mark. Light/dark tiles from brand page; geometry unchanged."},
    {"qwen-code", "Qwen Code", "Alibaba Cloud", "Qwen Code", "ProviderLogo.QwenCode", nullptr, nullptr, T::fullColor,
     "6D44E8", 1.08, 0.08, S::official, "2026-07-25",
     "Official Qwen Code geometric mark (#6D44E8). Do not invent Alibaba-orange substitutes."},
    {"kimi-code", "Kimi Code", "Moonshot", "Kimi Code", "ProviderLogo.KimiCode", nullptr, nullptr, T::fullColor,
     "1783FF", 1.0, 0, S::official, "2026-07-25",
     "Official KIMI right-angle icon from Moonshot brand guidelines. Self-contained tile."},
    {"custom", "Custom", "OpenAI-compatible", "Custom OpenAI-compatible endpoint", nullptr, nullptr, "server.rack",
     T::genericEndpoint, "secondaryLabel", 0.88, 0.12, S::quorspanNeutral, "2026-07-25",
     "Must never display the OpenAI mark. Secondary label communicates OpenAI-compatible."},
    {"apple-ondevice", "Apple", "On-Device", "Apple On-Device", nullptr, nullptr, "apple.logo", T::systemSymbol,
     "label", 0.92, 0.1, S::systemProvided, "2026-07-25", appleNotes},
    {"apple-pcc", "Apple", "Private Cloud", "Apple Private Cloud Compute", nullptr, nullptr, "apple.logo",
     T::systemSymbol, "label", 0.92, 0.1, S::systemProvided, "2026-07-25", appleNotes},
    {"apple-auto", "Apple", "Automatic", "Apple Automatic", nullptr, nullptr, "apple.logo", T::systemSymbol, "label",
     0.92, 0.1, S::systemProvided, "2026-07-25", appleNotes},
};

// The credit line names the artwork the row stands for; what ships in its place is our own
// monogram in the brand's colour.
QString sourceSummary(const Row& row)
{
    // Symbol rows are answered first because they have no logo name to quote.
    if (row.systemSymbolName)
        return QStringLiteral("System symbol \"%1\"").arg(QLatin1String(row.systemSymbolName));
    QString assets = QStringLiteral("\"%1\"").arg(QLatin1String(row.logoAssetName));
    if (row.darkModeLogoAssetName)
        assets += QStringLiteral(" and \"%1\"").arg(QLatin1String(row.darkModeLogoAssetName));
    // Both values go through a single arg() call, so a "%" sequence inside the first is not taken
    // for a place marker when the second is filled in. For "mistral" the text names
    // "ProviderLogo.Mistral" and the Mistral AI brand colour.
    return QStringLiteral("Quorspan's own monogram %1 in the %2 brand colour; no official artwork is bundled")
        .arg(assets, QString::fromUtf8(row.companyName ? row.companyName : row.displayName));
}

ProviderBrandDefinition definitionFrom(const Row& row)
{
    ProviderBrandDefinition definition;
    definition.id = QString::fromUtf8(row.id);
    definition.displayName = QString::fromUtf8(row.displayName);
    definition.companyName = optionalText(row.companyName);
    definition.logoAssetName = optionalText(row.logoAssetName);
    definition.darkModeLogoAssetName = optionalText(row.darkModeLogoAssetName);
    definition.systemSymbolName = optionalText(row.systemSymbolName);
    definition.preferredLogoTreatment = row.treatment;
    definition.officialBrandColor = brandColour(row.colour);
    // The table has no columns for the two middle values, so they are 0 for every row.
    definition.opticalProfile = {row.scale, 0, 0, row.minimumClearSpace};
    definition.assetProvenance = {row.status, sourceSummary(row), QString::fromUtf8(row.retrievalDate),
                                  QString::fromUtf8(row.notes)};
    definition.accessibilityLabel = QString::fromUtf8(row.accessibilityLabel);
    return definition;
}

// A prefix test: any id that begins with "apple" counts, whether or not it has a row.
bool isApple(const QString& id) { return id.startsWith(QLatin1String("apple")); }
}

// The lambda runs on the first call only, and C++ makes concurrent first calls wait for it. The
// list is never changed afterwards, so callers can keep the reference.
const QList<ProviderBrandDefinition>& ProviderBrand::builtInDefinitions()
{
    static const QList<ProviderBrandDefinition> definitions = [] {
        QList<ProviderBrandDefinition> list;
        list.reserve(qsizetype(std::size(rows)));
        for (const Row& row : rows)
            list.append(definitionFrom(row));
        return list;
    }();
    return definitions;
}

// For lookup only, since a hash has no useful order; whoever needs the table's order takes the
// list. Ids must be unique: insert() replaces, so of two rows with one id only the later would be
// found here, while the list would hold both.
const QHash<QString, ProviderBrandDefinition>& ProviderBrand::registry()
{
    static const QHash<QString, ProviderBrandDefinition> map = [] {
        QHash<QString, ProviderBrandDefinition> byID;
        for (const ProviderBrandDefinition& definition : builtInDefinitions())
            byID.insert(definition.id, definition);
        return byID;
    }();
    return map;
}

// The id doubles as display name and accessibility label, so an unknown provider is still
// recognisable on screen.
ProviderBrandDefinition ProviderBrand::unresolvedDefinition(const QString& id)
{
    ProviderBrandDefinition definition;
    definition.id = id;
    definition.displayName = id;
    // identity() does not use this symbol, because the genericEndpoint treatment below leads it to
    // the generic mark.
    definition.systemSymbolName = QStringLiteral("network");
    definition.preferredLogoTreatment = ProviderLogoTreatment::genericEndpoint;
    // Asked of the theme on each call, unlike the built-in colours, which are stored with the
    // list.
    definition.officialBrandColor = ThemeRuntime::color(ThemeRole::accent);
    // The same scale and clear space as the "custom" row, so both generic marks are sized alike.
    definition.opticalProfile = {0.88, 0, 0, 0.12};
    definition.assetProvenance = {
        ProviderAssetStatus::unresolved,
        QStringLiteral("Unresolved \u2014 neutral generic endpoint mark (no invented logo)"),
        QStringLiteral("2026-07-25"),
        QStringLiteral("Unknown provider \u2014 supply official brand assets before shipping a custom mark"),
    };
    definition.accessibilityLabel = id;
    return definition;
}

// Returns by value because the fallback is a temporary. The lookup is case-sensitive: "openai"
// finds its row, "OpenAI" gets an unresolved definition under that name.
ProviderBrandDefinition ProviderBrand::definition(const QString& id)
{
    const auto& map = registry();
    const auto it = map.constFind(id);
    return it != map.constEnd() ? *it : unresolvedDefinition(id);
}

QString ProviderBrand::friendlyNameForID(const QString& id) { return definition(id).displayName; }

QString ProviderBrand::friendlyName(const LLMProvider& provider)
{
    const QString id = provider.id();
    // For these ids the table's name replaces the client's own, so "apple-pcc" is shown as
    // "Apple". The other clients keep what they report; for "custom" that is displayName(), not
    // the table's "Custom".
    if (id == QLatin1String("gemini") || id == QLatin1String("grok") || isApple(id))
        return friendlyNameForID(id);
    return provider.displayName();
}

QString ProviderBrand::description(const QString& id)
{
    static const QHash<QString, QString> descriptions = {
        {QStringLiteral("openai"), QStringLiteral("GPT models for general-purpose work and reasoning.")},
        {QStringLiteral("anthropic"), QStringLiteral("Claude models for thoughtful analysis and writing.")},
        {QStringLiteral("gemini"), QStringLiteral("Google models for fast, multimodal assistance.")},
        {QStringLiteral("grok"), QStringLiteral("Grok models from xAI for general-purpose chat.")},
        {QStringLiteral("deepseek"), QStringLiteral("Reasoning and general-purpose models from DeepSeek.")},
        {QStringLiteral("mistral"), QStringLiteral("Open and hosted models from Mistral AI.")},
        {QStringLiteral("openrouter"), QStringLiteral("Access models from many providers through one API.")},
        {QStringLiteral("longcat"), QStringLiteral("Long-context models from Meituan.")},
        {QStringLiteral("groq"), QStringLiteral("Fast inference for supported open models.")},
        {QStringLiteral("opencode"), QStringLiteral("Models available through OpenCode's gateway.")},
        {QStringLiteral("qwen-code"), QStringLiteral("Qwen coding models from Alibaba Cloud.")},
        {QStringLiteral("kimi-code"), QStringLiteral("Kimi coding models from Moonshot AI.")},
        {QStringLiteral("custom"), QStringLiteral("Your configured OpenAI-compatible endpoint.")},
    };
    if (const auto it = descriptions.constFind(id); it != descriptions.constEnd())
        return *it;
    // Tested after the table, so an entry added there for a single Apple id would take precedence
    // over this shared sentence.
    if (isApple(id))
        return QStringLiteral("Apple intelligence on this computer.");
    return QStringLiteral("Connect your API key to use this provider.");
}

// Works for any id, since definition() always supplies a row.
ProviderBrand::Identity ProviderBrand::identity(const QString& id)
{
    const ProviderBrandDefinition row = definition(id);
    Identity identity;
    identity.friendlyName = row.displayName;
    identity.companyName = row.companyName;
    // Two graphemes, so the monogram is not unique: "OpenAI" and "OpenRouter" both give "OP",
    // "Grok" and "Groq" both "GR". A one-character name gives a single letter.
    identity.monogram = GraphemeText::left(row.displayName, 2).toUpper();
    // Both ways of making a definition set a colour; the accent covers one that leaves it out.
    identity.accent = row.officialBrandColor ? *row.officialBrandColor : ThemeRuntime::color(ThemeRole::accent);
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // treatment added later.
    switch (row.preferredLogoTreatment) {
    case ProviderLogoTreatment::fullColor:
    case ProviderLogoTreatment::adaptiveMonochrome:
    case ProviderLogoTreatment::fixedLight:
    case ProviderLogoTreatment::fixedDark:
    case ProviderLogoTreatment::wordmark:
        // Only the presence of a name is tested, not whether artwork exists under it. Without a
        // name the provider gets the generic mark.
        identity.markKind = row.logoAssetName ? MarkKind::asset(*row.logoAssetName) : MarkKind::generic();
        break;
    case ProviderLogoTreatment::genericEndpoint:
        identity.markKind = MarkKind::generic();
        break;
    case ProviderLogoTreatment::systemSymbol:
        // The three rows with this treatment name their symbol; the fallback serves a definition
        // that does not.
        identity.markKind = MarkKind::systemSymbol(row.systemSymbolName.value_or(QStringLiteral("apple.logo")));
        break;
    }
    // No built-in row has this status, "custom" included, so it is true just for ids without a
    // row.
    identity.needsOfficialAsset = row.assetProvenance.status == ProviderAssetStatus::unresolved;
    // No row uses the wordmark treatment, so this is false for the present table and for unknown
    // ids.
    identity.isWideMark = row.preferredLogoTreatment == ProviderLogoTreatment::wordmark;
    return identity;
}
