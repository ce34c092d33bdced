pragma ComponentBehavior: Bound
import QtQuick
import Quorspan.Models

// The logo for lists of models and the details page: compact draws as medium, header as large.
ProviderLogoView {
    property bool showsAccessibilityLabel: true

    wrapperSizes: true
    accessibilityHidden: !showsAccessibilityLabel
}
