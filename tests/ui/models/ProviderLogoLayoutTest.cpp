#include "chat/ProviderBrand.h"
#include "chat/ProviderID.h"
#include "ui/models/ProviderLogoLayout.h"

#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>

namespace {
using P = ProviderLogoPresentation;
using S = ProviderLogoState;
using Layout = ProviderLogoLayout::Layout;
using Inputs = ProviderLogoLayout::Inputs;

// A brand row of the given treatment naming a light and a dark asset.
ProviderBrandDefinition brand(const QString& id, ProviderLogoTreatment treatment)
{
    ProviderBrandDefinition row;
    row.id = id;
    row.displayName = id;
    row.accessibilityLabel = QStringLiteral("Brand ") + id;
    row.logoAssetName = QStringLiteral("Logo.Light");
    row.darkModeLogoAssetName = QStringLiteral("Logo.Dark");
    row.preferredLogoTreatment = treatment;
    row.opticalProfile = {0.9, 1.5, -0.5, 0.1};
    return row;
}

// The asset seam of a build that holds both images.
std::optional<QUrl> bothAssets(const QString& name)
{
    if (name == QLatin1String("Logo.Light") || name == QLatin1String("Logo.Dark"))
        return QUrl(QStringLiteral("qrc:/logos/") + name + QStringLiteral(".svg"));
    return std::nullopt;
}

std::optional<QUrl> noAssets(const QString&) { return std::nullopt; }

// A build holding every asset the brand rows name.
std::optional<QUrl> realAssets(const QString& name) { return QUrl(QStringLiteral("qrc:/logos/") + name); }

Inputs with(P presentation, S state = S::normal, ProviderLogoSize size = ProviderLogoSize::medium)
{
    Inputs inputs;
    inputs.size = size;
    inputs.presentation = presentation;
    inputs.state = state;
    return inputs;
}

TEST(ProviderLogoLayout, SizesSquaresAndRadii)
{
    const ProviderBrandDefinition row = brand(QStringLiteral("mistral"), ProviderLogoTreatment::fullColor);
    const struct {
        ProviderLogoSize size;
        double d, side, r;
    } table[] = {
        {ProviderLogoSize::compact, 18, 28, 7}, {ProviderLogoSize::small, 22, 32, 8},
        {ProviderLogoSize::medium, 30, 40, 10}, {ProviderLogoSize::large, 42, 46, 12},
        {ProviderLogoSize::hero, 56, 64, 14},   {ProviderLogoSize::header, 42, 46, 12},
        {ProviderLogoSize::list, 36, 40, 12},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(rawValue(c.size).toStdString());
        const Layout contained = ProviderLogoLayout::compute(row, with(P::contained, S::normal, c.size), bothAssets);
        EXPECT_EQ(contained.markDimension, c.d);
        EXPECT_EQ(contained.side, c.side);
        EXPECT_EQ(contained.radius, c.r);
        EXPECT_DOUBLE_EQ(contained.padding, 0.1 * c.d);
        const Layout plain = ProviderLogoLayout::compute(row, with(P::plain, S::normal, c.size), bothAssets);
        EXPECT_EQ(plain.side, c.d);
        EXPECT_FALSE(plain.hasPlate);
    }
    EXPECT_EQ(ProviderLogoLayout::wrapperSize(ProviderLogoSize::compact), ProviderLogoSize::medium);
    EXPECT_EQ(ProviderLogoLayout::wrapperSize(ProviderLogoSize::header), ProviderLogoSize::large);
    EXPECT_EQ(ProviderLogoLayout::wrapperSize(ProviderLogoSize::hero), ProviderLogoSize::hero);
}

TEST(ProviderLogoLayout, PlatesBordersAndRings)
{
    const ProviderBrandDefinition full = brand(QStringLiteral("mistral"), ProviderLogoTreatment::fullColor);
    const ProviderBrandDefinition mono = brand(QStringLiteral("openrouter"), ProviderLogoTreatment::adaptiveMonochrome);

    const Layout contained = ProviderLogoLayout::compute(full, with(P::contained), bothAssets);
    EXPECT_TRUE(contained.hasPlate);
    EXPECT_DOUBLE_EQ(contained.plateFillOpacity, 0.7);
    EXPECT_EQ(contained.plateBorderRole, QStringLiteral("separator"));
    EXPECT_DOUBLE_EQ(contained.plateBorderWidth, 0.6);
    EXPECT_DOUBLE_EQ(contained.plateBorderOpacity, 0.45);
    EXPECT_TRUE(contained.ringRole.isEmpty());
    EXPECT_DOUBLE_EQ(ProviderLogoLayout::compute(mono, with(P::providerCard), bothAssets).plateFillOpacity, 1.0);

    Inputs contrast = with(P::routingNode);
    contrast.increasedContrast = true;
    const Layout strong = ProviderLogoLayout::compute(full, contrast, bothAssets);
    EXPECT_DOUBLE_EQ(strong.plateBorderWidth, 1.2);
    EXPECT_DOUBLE_EQ(strong.plateBorderOpacity, 0.9);

    // The selected plate's accent border does not follow the contrast setting; its ring carries
    // a second accent border on the same edge.
    Inputs selected = with(P::selected);
    selected.increasedContrast = true;
    const Layout picked = ProviderLogoLayout::compute(full, selected, bothAssets);
    EXPECT_EQ(picked.plateBorderRole, QStringLiteral("accent"));
    EXPECT_DOUBLE_EQ(picked.plateBorderWidth, 1.5);
    EXPECT_DOUBLE_EQ(picked.plateBorderOpacity, 0.85);
    EXPECT_EQ(picked.ringRole, QStringLiteral("accent"));
    EXPECT_DOUBLE_EQ(picked.ringWidth, 1.75);
    EXPECT_DOUBLE_EQ(picked.ringOpacity, 1.0);

    Inputs ringed = with(P::plain, S::selected);
    ringed.differentiateWithoutColor = true;
    const Layout bare = ProviderLogoLayout::compute(full, ringed, bothAssets);
    EXPECT_FALSE(bare.hasPlate);
    EXPECT_EQ(bare.side, 30);
    EXPECT_EQ(bare.radius, 10);
    EXPECT_EQ(bare.ringRole, QStringLiteral("accent"));
    EXPECT_DOUBLE_EQ(bare.ringWidth, 2.5);

    const Layout failed = ProviderLogoLayout::compute(full, with(P::contained, S::error), bothAssets);
    EXPECT_EQ(failed.ringRole, QStringLiteral("red"));
    EXPECT_DOUBLE_EQ(failed.ringWidth, 1.5);
    EXPECT_DOUBLE_EQ(failed.ringOpacity, 0.85);
    EXPECT_DOUBLE_EQ(failed.markOpacity, 0.95);
}

TEST(ProviderLogoLayout, SelfContainedTilesGetAPlateOnlyWhenSelectedOrARoutingNode)
{
    for (const char* id : {"openai", "anthropic", "opencode", "kimi-code", "grok"}) {
        const ProviderBrandDefinition row = ProviderBrand::definition(QString::fromLatin1(id));
        for (P presentation : allEnumCases<P>()) {
            SCOPED_TRACE(std::string(id) + " " + rawValue(presentation).toStdString());
            const bool expected = presentation == P::selected || presentation == P::routingNode;
            EXPECT_EQ(ProviderLogoLayout::compute(row, with(presentation), realAssets).hasPlate, expected);
            // Without its artwork the fallback mark sits on a plate like any other.
            EXPECT_EQ(ProviderLogoLayout::compute(row, with(presentation), noAssets).hasPlate,
                      presentation != P::plain);
        }
    }
}

TEST(ProviderLogoLayout, MarksByTreatmentAppearanceAndAssetSeam)
{
    const struct {
        const char* name;
        ProviderLogoTreatment treatment;
        bool dark;
        ProviderLogoLayout::AssetLookup assets;
        std::optional<QString> asset;
    } cases[] = {
        {"fixedDark in light", ProviderLogoTreatment::fixedDark, false, bothAssets, QStringLiteral("Logo.Dark")},
        {"fixedLight in dark", ProviderLogoTreatment::fixedLight, true, bothAssets, QStringLiteral("Logo.Light")},
        {"fullColor in dark", ProviderLogoTreatment::fullColor, true, bothAssets, QStringLiteral("Logo.Dark")},
        {"wordmark in light", ProviderLogoTreatment::wordmark, false, bothAssets, QStringLiteral("Logo.Light")},
        {"asset the build lacks", ProviderLogoTreatment::fullColor, false, noAssets, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs inputs = with(P::contained);
        inputs.dark = c.dark;
        const Layout layout = ProviderLogoLayout::compute(brand(QStringLiteral("x"), c.treatment), inputs, c.assets);
        EXPECT_EQ(layout.assetName, c.asset);
        if (!c.asset) {
            EXPECT_EQ(layout.symbolName, QStringLiteral("network"));
            EXPECT_DOUBLE_EQ(layout.symbolPointSize, 14.4);
            EXPECT_EQ(layout.symbolRole, QStringLiteral("secondaryLabel"));
        } else {
            EXPECT_EQ(layout.assetSource, bothAssets(*c.asset));
        }
    }

    ProviderBrandDefinition apple = brand(QStringLiteral("apple-pcc"), ProviderLogoTreatment::systemSymbol);
    apple.systemSymbolName.reset();
    const Layout symbol = ProviderLogoLayout::compute(apple, with(P::contained), bothAssets);
    EXPECT_EQ(symbol.symbolName, QStringLiteral("apple.logo"));
    EXPECT_DOUBLE_EQ(symbol.symbolPointSize, 0.52 * 30);
    EXPECT_EQ(symbol.symbolRole, QStringLiteral("label"));
    EXPECT_FALSE(symbol.assetName);
}

TEST(ProviderLogoLayout, UnknownProviderDrawsTheNeutralRow)
{
    ProviderLogoLayout logo;
    logo.setProperty("providerID", QStringLiteral("acme-ai"));
    logo.setProperty("size", QStringLiteral("medium"));
    logo.setProperty("presentation", QStringLiteral("contained"));
    EXPECT_EQ(logo.symbolName(), QStringLiteral("network"));
    EXPECT_DOUBLE_EQ(logo.symbolPointSize(), 0.48 * 30);
    EXPECT_DOUBLE_EQ(logo.markScale(), 0.88);
    EXPECT_DOUBLE_EQ(logo.padding(), 0.12 * 30);
    EXPECT_EQ(logo.accessibleName(), QStringLiteral("acme-ai"));
    EXPECT_EQ(logo.side(), 40);

    // The wrapper's sizes: compact draws a 30-point mark, header a 42-point one.
    logo.setProperty("wrapperSizes", true);
    logo.setProperty("size", QStringLiteral("compact"));
    EXPECT_EQ(logo.markDimension(), 30);
    logo.setProperty("size", QStringLiteral("header"));
    EXPECT_EQ(logo.markDimension(), 42);
}

TEST(ProviderLogoLayout, StatesAndSpokenLabel)
{
    const ProviderBrandDefinition row = brand(QStringLiteral("mistral"), ProviderLogoTreatment::fullColor);
    const struct {
        S state;
        double markOpacity, opacity;
        QString label;
    } cases[] = {
        {S::normal, 1, 1, "Brand mistral"},
        {S::selected, 1, 1, "Brand mistral, selected provider"},
        {S::disabled, 0.85, 0.72, "Brand mistral, disabled"},
        {S::unavailable, 1, 1, "Brand mistral, unavailable"},
        {S::error, 0.95, 1, "Brand mistral, error"},
    };
    const Layout normal = ProviderLogoLayout::compute(row, with(P::contained), bothAssets);
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.state).toStdString());
        const Layout layout = ProviderLogoLayout::compute(row, with(P::contained, c.state), bothAssets);
        EXPECT_DOUBLE_EQ(layout.markOpacity, c.markOpacity);
        EXPECT_DOUBLE_EQ(layout.opacity, c.opacity);
        EXPECT_EQ(layout.accessibleName, c.label);
        if (c.state == S::unavailable) {
            Layout onlyLabel = layout;
            onlyLabel.accessibleName = normal.accessibleName;
            EXPECT_EQ(onlyLabel, normal);
        }
    }
    Inputs hidden = with(P::contained, S::disabled);
    hidden.accessibilityHidden = true;
    EXPECT_TRUE(ProviderLogoLayout::compute(row, hidden, bothAssets).accessibleName.isEmpty());
}
}

// Every provider draws a mark of its own (our monogram in its colour), in both appearances, so
// the picker's sections and the route views tell the providers apart.
TEST(ProviderLogoLayout, EveryProviderWithArtworkDrawsItsOwnBundledMark)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QSet<QUrl> marks;
        int providers = 0;
        for (const QString& id : ProviderID::allKnown()) {
            if (id == QLatin1String("custom") || id.startsWith(QLatin1String("apple")))
                continue; // the generic endpoint and the system symbol
            SCOPED_TRACE(id.toStdString());
            ++providers;
            ProviderLogoLayout logo;
            logo.setProperty("providerID", id);
            logo.setProperty("dark", dark);
            ASSERT_TRUE(logo.markIsAsset());
            marks.insert(logo.assetSource());
        }
        EXPECT_EQ(marks.size(), providers);
    }
}
