#pragma once

#include "chat/ProviderBrandDefinition.h"
#include "chat/ProviderLogoPresentation.h"
#include "chat/ProviderLogoSize.h"
#include "chat/ProviderLogoState.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// Everything a provider logo draws, worked out from the provider's brand row, the size, the
// presentation, the state and three appearance settings: the square, the optional plate, the mark
// (an icon or an image asset) with its optical corrections, the selection or error ring and the
// spoken label. ProviderLogoView.qml only draws these numbers.
//
// Colours are named by role ("accent", "separator", "label", "secondaryLabel", "red"); the view
// takes them from the theme.
class ProviderLogoLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString providerID MEMBER m_providerID NOTIFY inputsChanged)
    Q_PROPERTY(QString size MEMBER m_size NOTIFY inputsChanged)                 // a ProviderLogoSize raw value
    Q_PROPERTY(QString presentation MEMBER m_presentation NOTIFY inputsChanged) // a ProviderLogoPresentation raw value
    Q_PROPERTY(QString state MEMBER m_state NOTIFY inputsChanged)               // a ProviderLogoState raw value
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY inputsChanged)
    Q_PROPERTY(bool increasedContrast MEMBER m_increasedContrast NOTIFY inputsChanged)
    Q_PROPERTY(bool differentiateWithoutColor MEMBER m_differentiateWithoutColor NOTIFY inputsChanged)
    Q_PROPERTY(bool accessibilityHidden MEMBER m_accessibilityHidden NOTIFY inputsChanged)
    // The wrapper's size mapping (compact draws as medium, header as large).
    Q_PROPERTY(bool wrapperSizes MEMBER m_wrapperSizes NOTIFY inputsChanged)

    Q_PROPERTY(double markDimension READ markDimension NOTIFY layoutChanged)
    Q_PROPERTY(double side READ side NOTIFY layoutChanged)
    Q_PROPERTY(double radius READ radius NOTIFY layoutChanged)
    Q_PROPERTY(bool hasPlate READ hasPlate NOTIFY layoutChanged)
    Q_PROPERTY(double plateFillOpacity READ plateFillOpacity NOTIFY layoutChanged)
    Q_PROPERTY(QString plateBorderRole READ plateBorderRole NOTIFY layoutChanged)
    Q_PROPERTY(double plateBorderWidth READ plateBorderWidth NOTIFY layoutChanged)
    Q_PROPERTY(double plateBorderOpacity READ plateBorderOpacity NOTIFY layoutChanged)
    Q_PROPERTY(bool markIsAsset READ markIsAsset NOTIFY layoutChanged)
    Q_PROPERTY(QUrl assetSource READ assetSource NOTIFY layoutChanged)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY layoutChanged)
    Q_PROPERTY(double symbolPointSize READ symbolPointSize NOTIFY layoutChanged)
    Q_PROPERTY(int symbolWeight READ symbolWeight NOTIFY layoutChanged)
    Q_PROPERTY(QString symbolRole READ symbolRole NOTIFY layoutChanged)
    Q_PROPERTY(double markScale READ markScale NOTIFY layoutChanged)
    Q_PROPERTY(double horizontalOffset READ horizontalOffset NOTIFY layoutChanged)
    Q_PROPERTY(double verticalOffset READ verticalOffset NOTIFY layoutChanged)
    Q_PROPERTY(double padding READ padding NOTIFY layoutChanged)
    Q_PROPERTY(double markOpacity READ markOpacity NOTIFY layoutChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY layoutChanged)
    Q_PROPERTY(QString ringRole READ ringRole NOTIFY layoutChanged)
    Q_PROPERTY(double ringWidth READ ringWidth NOTIFY layoutChanged)
    Q_PROPERTY(double ringOpacity READ ringOpacity NOTIFY layoutChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY layoutChanged)

public:
    struct Inputs {
        ProviderLogoSize size = ProviderLogoSize::medium;
        ProviderLogoPresentation presentation = ProviderLogoPresentation::contained;
        ProviderLogoState state = ProviderLogoState::normal;
        bool dark = false;
        bool increasedContrast = false;
        bool differentiateWithoutColor = false;
        bool accessibilityHidden = false;
    };

    struct Layout {
        double markDimension = 0; // d
        double side = 0;          // the square
        double radius = 0;        // r, of the plate and the ring
        bool hasPlate = false;
        double plateFillOpacity = 0;  // of the theme's chip fill
        QString plateBorderRole;      // "accent" or "separator" (inner border); empty without a plate
        double plateBorderWidth = 0;
        double plateBorderOpacity = 0;
        std::optional<QString> assetName; // an image mark the asset seam holds; else an icon mark
        QUrl assetSource;
        QString symbolName;
        double symbolPointSize = 0;
        int symbolWeight = 0; // QFont::Weight
        QString symbolRole;   // "label" or "secondaryLabel"
        double markScale = 1;
        double horizontalOffset = 0;
        double verticalOffset = 0;
        double padding = 0;
        double markOpacity = 1;
        double opacity = 1;
        QString ringRole; // "accent", "red" or empty
        double ringWidth = 0;
        double ringOpacity = 0;
        QString accessibleName; // empty when hidden

        friend bool operator==(const Layout&, const Layout&) = default;
    };

    // Where an asset name's image is, or none when the application does not hold it.
    using AssetLookup = std::function<std::optional<QUrl>(const QString& assetName)>;

    explicit ProviderLogoLayout(QObject* parent = nullptr);

    static Layout compute(const ProviderBrandDefinition& brand, const Inputs& inputs, const AssetLookup& assets);
    // The application's images, under the module's "logos" folder as "<asset name>.svg": our own
    // monograms in each brand's colour (no third-party artwork); a name without one there falls
    // back to the generic mark.
    static std::optional<QUrl> bundledAsset(const QString& assetName);
    // ProviderLogo draws compact as medium and header as large.
    static ProviderLogoSize wrapperSize(ProviderLogoSize size);
    // Brands whose artwork already is a filled tile.
    static bool hasSelfContainedTile(const ProviderBrandDefinition& brand);

    const Layout& layout() const { return m_layout; }
    double markDimension() const { return m_layout.markDimension; }
    double side() const { return m_layout.side; }
    double radius() const { return m_layout.radius; }
    bool hasPlate() const { return m_layout.hasPlate; }
    double plateFillOpacity() const { return m_layout.plateFillOpacity; }
    QString plateBorderRole() const { return m_layout.plateBorderRole; }
    double plateBorderWidth() const { return m_layout.plateBorderWidth; }
    double plateBorderOpacity() const { return m_layout.plateBorderOpacity; }
    bool markIsAsset() const { return m_layout.assetName.has_value(); }
    QUrl assetSource() const { return m_layout.assetSource; }
    QString symbolName() const { return m_layout.symbolName; }
    double symbolPointSize() const { return m_layout.symbolPointSize; }
    int symbolWeight() const { return m_layout.symbolWeight; }
    QString symbolRole() const { return m_layout.symbolRole; }
    double markScale() const { return m_layout.markScale; }
    double horizontalOffset() const { return m_layout.horizontalOffset; }
    double verticalOffset() const { return m_layout.verticalOffset; }
    double padding() const { return m_layout.padding; }
    double markOpacity() const { return m_layout.markOpacity; }
    double opacity() const { return m_layout.opacity; }
    QString ringRole() const { return m_layout.ringRole; }
    double ringWidth() const { return m_layout.ringWidth; }
    double ringOpacity() const { return m_layout.ringOpacity; }
    QString accessibleName() const { return m_layout.accessibleName; }

signals:
    void inputsChanged();
    void layoutChanged();

private:
    void update();

    QString m_providerID;
    QString m_size = QStringLiteral("medium");
    QString m_presentation = QStringLiteral("contained");
    QString m_state = QStringLiteral("normal");
    bool m_dark = false;
    bool m_increasedContrast = false;
    bool m_differentiateWithoutColor = false;
    bool m_accessibilityHidden = false;
    bool m_wrapperSizes = false;
    Layout m_layout;
};
