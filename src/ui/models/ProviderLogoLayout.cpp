/*
 * Turns a provider's brand row and a set of display inputs into one flat Layout of numbers, role
 * names and a mark. A changed input property emits inputsChanged, which runs update(); that parses
 * the raw strings into enums, calls compute() and publishes the result through layoutChanged if it
 * differs from the stored one. compute() is static and reads no object state, so it can be called
 * with its own brand, inputs and asset lookup. Images are optional throughout: where none is
 * found, an icon takes the mark's place.
 */
#include "ui/models/ProviderLogoLayout.h"

#include "chat/ProviderBrand.h"
#include "ui/kit/QuorIcon.h"

#include <QFile>
#include <QFont>

namespace {
// Filled by position from the braces in metrics(), so the order of the fields must match the order
// of the numbers there.
struct SizeMetrics {
    double markDimension;
    double side; // when the presentation is not plain
    double radius;
};

SizeMetrics metrics(ProviderLogoSize size)
{
    switch (size) {
    case ProviderLogoSize::compact: return {18, 28, 7};
    case ProviderLogoSize::small: return {22, 32, 8};
    case ProviderLogoSize::medium: return {30, 40, 10};
    case ProviderLogoSize::large: return {42, 46, 12};
    case ProviderLogoSize::hero: return {56, 64, 14};
    case ProviderLogoSize::header: return {42, 46, 12};
    case ProviderLogoSize::list: return {36, 40, 12};
    }
    // Reached only by a value outside the listed sizes; it gets the medium numbers.
    return {30, 40, 10};
}

// Marks drawn as icons take the whole chip fill; artwork sits on a lighter plate.
double plateFillFor(ProviderLogoTreatment treatment)
{
    switch (treatment) {
    case ProviderLogoTreatment::adaptiveMonochrome:
    case ProviderLogoTreatment::genericEndpoint:
    case ProviderLogoTreatment::systemSymbol: return 1.0;
    case ProviderLogoTreatment::fullColor:
    case ProviderLogoTreatment::fixedLight:
    case ProviderLogoTreatment::fixedDark:
    case ProviderLogoTreatment::wordmark: return 0.7;
    }
    return 1.0;
}

// A fixedLight brand keeps its standard artwork even on a dark theme, and fixedDark takes the dark
// artwork even on a light one. The other treatments follow `dark`. Wherever dark artwork is wanted
// but the brand names none, the standard name is used.
std::optional<QString> resolvedAssetName(const ProviderBrandDefinition& brand, bool dark)
{
    switch (brand.preferredLogoTreatment) {
    case ProviderLogoTreatment::fixedLight: return brand.logoAssetName;
    case ProviderLogoTreatment::fixedDark:
        return brand.darkModeLogoAssetName ? brand.darkModeLogoAssetName : brand.logoAssetName;
    default:
        return dark && brand.darkModeLogoAssetName ? brand.darkModeLogoAssetName : brand.logoAssetName;
    }
}

// Turns the layout into an icon mark. Clearing assetName is what makes it one, since markIsAsset()
// and the icon check in update() test that field. markDimension must be set before the call, as
// the point size is taken from it: factor 0.48 on a medium mark of 30 gives 14.4.
void useSymbol(ProviderLogoLayout::Layout& layout, const QString& name, double factor, int weight, const char* role)
{
    layout.assetName.reset();
    layout.assetSource = QUrl();
    layout.symbolName = name;
    layout.symbolPointSize = factor * layout.markDimension;
    layout.symbolWeight = weight;
    layout.symbolRole = QString::fromLatin1(role);
}

QString stateSuffix(ProviderLogoState state)
{
    switch (state) {
    case ProviderLogoState::normal: return {};
    case ProviderLogoState::selected: return QStringLiteral(", selected provider");
    case ProviderLogoState::disabled: return QStringLiteral(", disabled");
    case ProviderLogoState::unavailable: return QStringLiteral(", unavailable");
    case ProviderLogoState::error: return QStringLiteral(", error");
    }
    return {};
}

// A raw string that names no enumerator yields the fallback, so a mistyped property value still
// draws a logo.
template <typename E>
E parsed(const QString& raw, E fallback)
{
    return enumFromRawValue<E>(raw).value_or(fallback);
}
}

ProviderLogoLayout::ProviderLogoLayout(QObject* parent) : QObject(parent)
{
    // update() emits only layoutChanged, never inputsChanged, so this connection cannot loop. The
    // direct call below fills the layout for the default inputs, before any property has changed.
    connect(this, &ProviderLogoLayout::inputsChanged, this, &ProviderLogoLayout::update);
    update();
}

bool ProviderLogoLayout::hasSelfContainedTile(const ProviderBrandDefinition& brand)
{
    static const QStringList ids{QStringLiteral("openai"), QStringLiteral("anthropic"), QStringLiteral("opencode"),
                                 QStringLiteral("kimi-code"), QStringLiteral("grok")};
    return ids.contains(brand.id);
}

// Maps to another size rather than scaling, so the mark, square and radius move together: compact
// goes from 18, 28 and 7 to medium's 30, 40 and 10.
ProviderLogoSize ProviderLogoLayout::wrapperSize(ProviderLogoSize size)
{
    switch (size) {
    case ProviderLogoSize::compact: return ProviderLogoSize::medium;
    case ProviderLogoSize::header: return ProviderLogoSize::large;
    default: return size;
    }
}

std::optional<QUrl> ProviderLogoLayout::bundledAsset(const QString& assetName)
{
    // QFile needs the ":/" form of a resource path, while a QUrl needs the "qrc:/" form; the
    // return below makes the second by putting "qrc" in front of the first.
    const QString path = QStringLiteral(":/qt/qml/Quorspan/Models/logos/") + assetName + QStringLiteral(".svg");
    if (assetName.isEmpty() || !QFile::exists(path))
        return std::nullopt;
    return QUrl(QStringLiteral("qrc") + path);
}

ProviderLogoLayout::Layout ProviderLogoLayout::compute(const ProviderBrandDefinition& brand, const Inputs& inputs,
                                                       const AssetLookup& assets)
{
    using P = ProviderLogoPresentation;
    Layout layout;
    const SizeMetrics size = metrics(inputs.size);
    layout.markDimension = size.markDimension;
    // Without a plate the square shrinks to the mark itself: a medium logo is 30 wide when plain
    // and 40 otherwise.
    layout.side = inputs.presentation == P::plain ? size.markDimension : size.side;
    layout.radius = size.radius;

    switch (brand.preferredLogoTreatment) {
    case ProviderLogoTreatment::genericEndpoint:
        useSymbol(layout, brand.systemSymbolName.value_or(QStringLiteral("network")), 0.48, QFont::DemiBold,
                  "secondaryLabel");
        break;
    case ProviderLogoTreatment::systemSymbol:
        useSymbol(layout, brand.systemSymbolName.value_or(QStringLiteral("apple.logo")), 0.52, QFont::Medium, "label");
        break;
    default: {
        const std::optional<QString> name = resolvedAssetName(brand, inputs.dark);
        // An empty AssetLookup counts as having no images; calling an empty std::function would
        // throw instead.
        const std::optional<QUrl> source = name && assets ? assets(*name) : std::nullopt;
        if (source) {
            layout.assetName = name;
            layout.assetSource = *source;
        } else {
            useSymbol(layout, QStringLiteral("network"), 0.48, QFont::DemiBold, "secondaryLabel");
        }
        break;
    }
    }

    // A self-contained brand's artwork is its own tile; a build without that artwork draws the
    // fallback mark, which needs the plate like any other.
    const bool tileCarriesItsOwnPlate = hasSelfContainedTile(brand) && layout.assetName.has_value()
                                     && inputs.presentation != P::selected && inputs.presentation != P::routingNode;
    // Selected and routingNode presentations draw the plate even under self-contained artwork;
    // plain never has one. When there is none, the border fields keep their defaults of zero and
    // an empty role.
    layout.hasPlate = inputs.presentation != P::plain && !tileCarriesItsOwnPlate;
    if (layout.hasPlate) {
        layout.plateFillOpacity = plateFillFor(brand.preferredLogoTreatment);
        if (inputs.presentation == P::selected) {
            layout.plateBorderRole = QStringLiteral("accent");
            layout.plateBorderWidth = 1.5;
            layout.plateBorderOpacity = 0.85;
        } else {
            layout.plateBorderRole = QStringLiteral("separator");
            layout.plateBorderWidth = inputs.increasedContrast ? 1.2 : 0.6;
            layout.plateBorderOpacity = inputs.increasedContrast ? 0.9 : 0.45;
        }
    }

    layout.markScale = brand.opticalProfile.scale;
    layout.horizontalOffset = brand.opticalProfile.horizontalOffset;
    layout.verticalOffset = brand.opticalProfile.verticalOffset;
    // Clear space is a fraction of the mark, not of the square: 0.1 on a medium mark of 30 gives a
    // padding of 3.
    layout.padding = brand.opticalProfile.minimumClearSpace * size.markDimension;
    layout.markOpacity = inputs.state == ProviderLogoState::disabled ? 0.85
                       : inputs.state == ProviderLogoState::error    ? 0.95
                                                                      : 1.0;
    layout.opacity = inputs.state == ProviderLogoState::disabled ? 0.72 : 1.0;

    // Selection wins over error: a logo in the error state with the selected presentation gets the
    // accent ring, yet keeps the 0.95 mark opacity and the ", error" label. The ring does not
    // depend on the plate, so a plain logo can have one too.
    if (inputs.state == ProviderLogoState::selected || inputs.presentation == P::selected) {
        layout.ringRole = QStringLiteral("accent");
        layout.ringWidth = inputs.differentiateWithoutColor ? 2.5 : 1.75;
        layout.ringOpacity = 1.0;
    } else if (inputs.state == ProviderLogoState::error) {
        layout.ringRole = QStringLiteral("red");
        layout.ringWidth = 1.5;
        layout.ringOpacity = 0.85;
    }

    if (!inputs.accessibilityHidden)
        layout.accessibleName = brand.accessibilityLabel + stateSuffix(inputs.state);
    return layout;
}

void ProviderLogoLayout::update()
{
    Inputs inputs;
    inputs.size = parsed(m_size, ProviderLogoSize::medium);
    // The mapping follows parsing, so an unknown size has already become medium, which
    // wrapperSize() leaves alone.
    if (m_wrapperSizes)
        inputs.size = wrapperSize(inputs.size);
    inputs.presentation = parsed(m_presentation, ProviderLogoPresentation::contained);
    inputs.state = parsed(m_state, ProviderLogoState::normal);
    inputs.dark = m_dark;
    inputs.increasedContrast = m_increasedContrast;
    inputs.differentiateWithoutColor = m_differentiateWithoutColor;
    inputs.accessibilityHidden = m_accessibilityHidden;
    // The icon check that follows changes only the symbol's name, keeping its size, weight and
    // role. It has to come before the comparison, or the stored layout would differ from `next`
    // each time and signal needlessly.
    Layout next = compute(ProviderBrand::definition(m_providerID), inputs, &ProviderLogoLayout::bundledAsset);
    // A symbol our icon set lacks draws the generic mark, never an empty square.
    if (!next.assetName && QuorIcon::resourcePath(next.symbolName).isEmpty())
        next.symbolName = QStringLiteral("network");
    // All output properties share layoutChanged, so an input that alters nothing drawn, such as
    // increased contrast on a logo without a plate, must not wake their bindings.
    if (next == m_layout)
        return;
    m_layout = next;
    emit layoutChanged();
}
